#pragma once

#include "data/wbi_signature.h"

#include <string>

// The browser the client presents itself as: the site's stream and API hosts refuse requests
// that do not look like they come from its own pages in a current desktop browser.
inline constexpr const char* desktop_user_agent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/143.0.0.0 Safari/537.36";

// The WebGL version and GPU renderer texts a browser reports; the site's player sends them, in
// its own encoding, with each stream request.
inline constexpr const char* browser_webgl_version = "WebGL 1.0 (OpenGL ES 2.0 Chromium)";
inline constexpr const char* browser_gpu_renderer =
    "ANGLE (Intel, Intel(R) UHD Graphics Direct3D11 vs_5_0 ps_5_0, D3D11)Google Inc. (Intel)";

// The header lines of a request sent from the site's pages: the main web host `web_base` (no
// trailing "/") as Referer, and the desktop browser's user agent.
std::string site_page_headers(const std::string& web_base);

// A browser text as the site's player encodes it: Base64 with its last two characters dropped.
std::string player_encoded(const std::string& text);

// The parameters of the stream request of a part, as the site's web player sends them: every
// DASH stream kind (HDR, 4K, Dolby audio and vision, 8K, AV1), the browser-fingerprint values,
// and the trial of higher qualities a signed-out viewer gets. Signed with the rest.
QueryParameters player_stream_parameters(const std::string& bvid, const std::string& cid,
                                         bool signed_in);
