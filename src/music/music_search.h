#pragma once

#include <stop_token>
#include <string>
#include <vector>

class WebAction;

// One result of the music-parsing service.
struct MusicResult
{
    std::string title;
    std::string author;
    // Where the audio can be downloaded; empty while it is not known, or when it cannot be had.
    std::string url;
    // The address of its picture.
    std::string pic;
    // The lyric as LRC text; empty when there is none.
    std::string lrc;
    // Why the song cannot be played or downloaded (the tip to show); empty when it can.
    std::string error;
};

// The answer code of a service that found results.
inline constexpr int music_answer_found = 200;

// What the service answered to one search.
struct MusicAnswer
{
    // False when no complete 2xx answer came.
    bool reached = false;
    // True when the service did not answer at all: no connection, or no answer in time.
    bool unreached = false;
    // False when the answer was not JSON.
    bool parsed = false;
    // The answer's "code" (200 when it found results, 403 refused, 404 nothing found) and its
    // "error" message, which the page shows when the code is not 200.
    int code = music_answer_found;
    std::string error;
    std::vector<MusicResult> results;
};

// One search as the service is asked it.
struct MusicQuery
{
    std::string input;
    // "name", "id" or "url".
    std::string filter;
    // The source's code; "_" for an address search.
    std::string source;
    int page = 1;
};

// Every byte of `text` as "%" and two upper-case hexadecimal digits, letters and digits too.
std::string percent_encode_all(const std::string& text);

// The form body "input=...&filter=...&type=...&page=N" of a query.
std::string music_request_body(const MusicQuery& query);

// Sends the query as a form POST to the service's root path at `service` (scheme and host,
// without a trailing "/") through the Qt transport, with the service's user agent and
// "x-requested-with: XMLHttpRequest", and reads its "code", "error" and "data" array (an answer
// without a code counts as 200). The request is one of the requests of `action`: its stop or
// deadline ends it at once as an unreached service.
MusicAnswer search_music(const std::string& service, const MusicQuery& query,
                         const WebAction& action);

// The address a download address redirects to, read from its answer's headers whatever the
// letter case of their names; the address itself when it does not redirect.
std::string resolve_final_address(const std::string& address, std::stop_token stop = {});
