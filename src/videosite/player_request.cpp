#include "videosite/player_request.h"

#include "data/text_helpers.h"

namespace {

// 16 DASH | 64 HDR | 128 4K | 256 Dolby audio | 512 Dolby Vision | 1024 8K | 2048 AV1.
constexpr const char* every_dash_stream = "4048";

// The player's record of the canvas it drew on; a client without a window sends zeros.
constexpr const char* canvas_record = R"({"ds":[],"wh":[0,0,0],"of":[0,0,0]})";

} // namespace

std::string site_page_headers(const std::string& web_base)
{
    return "Referer: " + web_base + "/\r\nUser-Agent: " + desktop_user_agent;
}

std::string player_encoded(const std::string& text)
{
    const std::string encoded = base64_encode(text);
    return encoded.substr(0, encoded.size() < 2 ? 0 : encoded.size() - 2);
}

QueryParameters player_stream_parameters(const std::string& bvid, const std::string& cid,
                                         bool signed_in)
{
    QueryParameters parameters = {{"bvid", bvid},
                                  {"cid", cid},
                                  {"fnval", every_dash_stream},
                                  {"fnver", "0"},
                                  {"fourk", "1"},
                                  {"qn", "0"},
                                  {"otype", "json"},
                                  {"dm_img_list", "[]"},
                                  {"dm_img_str", player_encoded(browser_webgl_version)},
                                  {"dm_cover_img_str", player_encoded(browser_gpu_renderer)},
                                  {"dm_img_inter", canvas_record}};
    // Signed-out viewers are offered a trial of the higher qualities only when they ask for it.
    if (!signed_in)
        parameters.emplace_back("try_look", "1");
    return parameters;
}
