/*
 * Builds the music-parsing service's form request and reads its JSON answer into a MusicAnswer. It
 * also follows one redirect of a download address. OutsideMusicService answers with one
 * search_music call. Each request runs within the caller's WebAction or stop token.
 */
#include "music/music_search.h"

#include "data/json_doc.h"
#include "music/music_service.h"
#include "net/web_action.h"

namespace {

constexpr const char* service_headers = "x-requested-with: XMLHttpRequest\r\n"
                                        "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; "
                                        "Windows NT 6.1)";

// Only the headers of a download address are read: the transfer stops after this many bytes.
constexpr std::size_t resolve_byte_limit = 64 * 1024;

} // namespace

std::string percent_encode_all(const std::string& text)
{
    // Each byte becomes two digits: 'A' (65) gives 65>>4 = 4 and 65&15 = 1, so "%41".
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    // Exactly three characters come out per input byte.
    encoded.reserve(text.size() * 3);
    for (unsigned char byte : text) {
        encoded += '%';
        encoded += digits[byte >> 4];
        encoded += digits[byte & 0x0F];
    }
    return encoded;
}

std::string music_request_body(const MusicQuery& query)
{
    // Only the input is encoded; filter, source and page are sent as they stand.
    return "input=" + percent_encode_all(query.input) + "&filter=" + query.filter +
           "&type=" + query.source + "&page=" + std::to_string(query.page);
}

MusicAnswer search_music(const std::string& service, const MusicQuery& query,
                         const WebAction& action)
{
    WebRequest request{service + "/", HttpMethod::Post, music_request_body(query)};
    request.headers = service_headers;
    const WebResponse response = action.fetch(request, WebTransport::Qt);
    MusicAnswer answer;
    // A body is read only when the answer was complete and 2xx.
    answer.reached = response.ok();
    answer.unreached = response.unreached;
    JsonDoc doc;
    if (!answer.reached || !doc.parse(response.body))
        return answer;
    answer.parsed = true;
    // A missing or null "code" keeps the default 200, so such an answer counts as found.
    if (doc.kind("code") != JsonKind::null)
        answer.code = doc.get_int("code");
    answer.error = doc.get_text("error");
    // A failure's "data" is a text, never rows.
    if (doc.kind("data") != JsonKind::array)
        return answer;
    const int count = doc.count("data");
    for (int i = 0; i < count; ++i) {
        // Paths such as "data[0].title" address each row's fields.
        const std::string item = "data[" + std::to_string(i) + "].";
        answer.results.push_back({doc.get_text(item + "title"), doc.get_text(item + "author"),
                                  doc.get_text(item + "url"), doc.get_text(item + "pic"),
                                  doc.get_text(item + "lrc"), doc.get_text(item + "error")});
    }
    return answer;
}

std::string resolve_final_address(const std::string& address, std::stop_token stop)
{
    WebRequest request{address};
    // The stop token lets a cancelled load end this request early.
    request.max_bytes = resolve_byte_limit;
    request.stop = std::move(stop);
    const WebResponse response = web_fetch(request);
    const std::string& location = response.location;
    if (location.empty())
        return address;
    // A target on the same host names only its path.
    if (location.front() == '/') {
        const auto host = address.find("://");
        const auto path = host == std::string::npos ? host : address.find('/', host + 3);
        return address.substr(0, path) + location;
    }
    return location;
}

MusicAnswer OutsideMusicService::answer(const MusicQuery& query, const WebAction& action,
                                        const MusicProgress&) const
{
    // The answer comes from one request, so progress is never told.
    return search_music(address_, query, action);
}
