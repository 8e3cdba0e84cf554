#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The video site numbers every video twice: the old AV number (decimal) and the BV number (a
// 12-character text such as "BV17x411w7KC"). These conversions follow the site's current rule,
// which covers every AV number below 2^51.

// The largest AV number the rule can encode.
inline constexpr std::uint64_t max_av_number = (std::uint64_t{1} << 51) - 1;

// The BV number of `av`; empty when `av` exceeds max_av_number.
std::string av_to_bv(std::uint64_t av);

// The AV number of `bv`: "BV" (either case) followed by "1" and nine characters of the site's
// alphabet. Nothing for any other text.
std::optional<std::uint64_t> bv_to_av(std::string_view bv);

// The id as the site's API expects it: an id whose first two characters are "av" in any case is
// read as the decimal number that follows (its leading digits; none reads as 0) and converted;
// any other id, and one whose number is too large to convert, is returned unchanged.
std::string video_id_as_bv(std::string_view id);

// The first "BV…" or "AV…" of a text typed or pasted by the user, in any case and anywhere in it
// (a full link works as well); empty when there is none.
std::string video_id_in(const std::string& text);
