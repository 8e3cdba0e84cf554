/*
 * Converts between a video's AV number and its 12-character BV text. The AV number is tagged with
 * bit 51, XORed with a fixed code and written as nine base-58 digits of a fixed alphabet, and then
 * two pairs of digit positions are swapped. Reading reverses each step. Two helpers build on this:
 * one turns an "av" id into its BV form, and the other finds an id in text the user typed.
 */
#include "videosite/bv_number.h"

#include "data/regex_matcher.h"

#include <array>
#include <utility>

namespace {

constexpr std::string_view alphabet = "FcwAPNKTMug3GV5Lj7EJnHpWsx4tb8haYeviqBz6rkCy12mUSDQX9RdoZf";
constexpr std::uint64_t base = 58;
constexpr std::uint64_t xor_code = 23442827791579;
constexpr std::uint64_t high_bit = std::uint64_t{1} << 51;
constexpr std::size_t bv_length = 12;
// The nine base-58 digits sit at positions 3 to 11, least significant last.
constexpr std::size_t first_digit = 3;

// The site shuffles two pairs of digit positions; swapping them again undoes it.
void swap_shuffled_positions(std::string& bv)
{
    std::swap(bv[3], bv[9]);
    std::swap(bv[4], bv[7]);
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The number written by the leading digits of `text`, 0 when there are none; nothing when it
// exceeds max_av_number.
std::optional<std::uint64_t> leading_number(std::string_view text)
{
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_ascii_digit(c))
            break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit: max_av_number is under 2^52, so value * 10 + 9 cannot overflow
        // 64 bits before this check stops the loop.
        if (value > max_av_number)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::string av_to_bv(std::uint64_t av)
{
    if (av > max_av_number)
        return {};
    std::string bv = "BV1000000000";
    // xor_code is below 2^51, so bit 51 survives the XOR and rest is at least 2^51, which is more
    // than 58^8. All nine digit positions therefore get written, and none keeps its placeholder.
    std::uint64_t rest = (high_bit | av) ^ xor_code;
    for (std::size_t position = bv_length - 1; position >= first_digit && rest > 0; --position) {
        bv[position] = alphabet[rest % base];
        rest /= base;
    }
    swap_shuffled_positions(bv);
    return bv;
}

std::optional<std::uint64_t> bv_to_av(std::string_view bv)
{
    if (bv.size() != bv_length || lower(bv[0]) != 'b' || lower(bv[1]) != 'v' || bv[2] != '1')
        return std::nullopt;
    std::string digits(bv);
    swap_shuffled_positions(digits);
    std::uint64_t value = 0;
    for (std::size_t position = first_digit; position < bv_length; ++position) {
        const auto index = alphabet.find(digits[position]);
        if (index == std::string_view::npos)
            return std::nullopt;
        value = value * base + index;
    }
    // Masking drops the bit 51 that av_to_bv set; since xor_code fits below that bit, the XOR then
    // gives back the AV number.
    return (value & max_av_number) ^ xor_code;
}

std::string video_id_as_bv(std::string_view id)
{
    if (id.size() < 2 || lower(id[0]) != 'a' || lower(id[1]) != 'v')
        return std::string(id);
    const auto av = leading_number(id.substr(2));
    return av ? av_to_bv(*av) : std::string(id);
}

std::string video_id_in(const std::string& text)
{
    RegexMatcher id;
    if (!id.execute(R"((BV|AV)(\w*))", text))
        return {};
    return id.match_text(1);
}
