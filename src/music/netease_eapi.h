#pragma once

#include <string>

// The "params" value of a NetEase eapi request to `path` (such as "/eapi/cloudsearch/pc") with
// the JSON text `json`: upper-case hexadecimal of the AES-128-ECB encryption, under the client's
// fixed key, of the path (with "/eapi/" read as "/api/"), the JSON and their MD5 digest, joined
// by the client's separator. The same inputs always give the same text.
std::string eapi_params(const std::string& path, const std::string& json);
