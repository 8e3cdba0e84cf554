#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The video site's request signature ("WBI"). The site publishes two keys, the file-name stems of
// two picture addresses of its account answer; their mixin key signs the query of a stream or
// search request, and the site refuses a request whose signature does not match.

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// The first 32 characters of img_key + sub_key reordered by the site's fixed table; empty when
// the two keys together are shorter than the table.
std::string wbi_mixin_key(std::string_view img_key, std::string_view sub_key);

// A value percent-encoded as the site signs it: every byte but letters, digits and "-_.~" as
// "%XX" (upper-case hex, so a space is "%20").
std::string wbi_encoded(std::string_view value);

// The query of `parameters` plus "wts" = `unix_seconds`, sorted by name, with the characters
// !'()* removed from the values, encoded, and followed by "w_rid" = the MD5 (lower-case hex) of
// that query immediately followed by the mixin key.
std::string wbi_signed_query(QueryParameters parameters, std::string_view mixin_key,
                             long long unix_seconds);

// The MD5 a signed query carries as "w_rid" for these parameters ("wts" among them).
std::string wbi_signature(QueryParameters parameters, std::string_view mixin_key);
