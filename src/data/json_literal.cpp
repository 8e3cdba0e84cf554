/*
 * Reads unquoted JSON tokens. classify_token decides whether a token is null, a boolean, an
 * integer or a real; the value functions turn a stored literal into a number only when a reader
 * asks for one. Bytes at or below the blank are skipped everywhere, so they may stand anywhere
 * inside a literal. integer_value saturates to the 64-bit range digit by digit. real_value leaves
 * parsing to std::from_chars on a cleaned copy and settles out-of-range results as zero or
 * infinity by the number's magnitude. truncate_to_int narrows a double to 32 bits.
 */
#include "data/json_literal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool is_ignored(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_sign(char c)
{
    return c == '+' || c == '-';
}

// Decimal exponent of the leading significant digit of a cleaned number ("123" gives 2, "0.05"
// gives -2), enough to tell an overflow from an underflow.
long long decimal_magnitude(std::string_view number)
{
    long long magnitude = 0;
    bool seen_point = false;
    bool seen_significant = false;
    std::size_t i = 0;
    // Digits before the point raise the magnitude once a significant digit is seen, and zeros
    // after the point lower it until one is seen; digits after both change nothing.
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            seen_point = true;
        } else if (is_digit(c)) {
            if (c != '0' && !seen_significant) {
                seen_significant = true;
                magnitude = seen_point ? magnitude - 1 : 0;
            } else if (!seen_significant && seen_point) {
                --magnitude;
            } else if (seen_significant && !seen_point) {
                ++magnitude;
            }
        }
    }
    // The exponent is read only when something follows the letter. Capping it at 10^9 keeps the
    // sum from overflowing, so "2.5e-400" gives 0 - 400 = -400, an underflow.
    if (i + 1 < number.size()) {
        const std::string_view exponent_text = number.substr(i + 1);
        long long exponent = 0;
        const auto negative = exponent_text.front() == '-';
        for (const char c : exponent_text.substr(is_sign(exponent_text.front()) ? 1 : 0)) {
            if (!is_digit(c))
                break;
            exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

// magnitude * 10 + digit, stopping at `limit`.
std::uint64_t add_digit(std::uint64_t magnitude, std::uint64_t digit, std::uint64_t limit)
{
    // The first test keeps a saturated value saturated. The second checks magnitude * 10 + digit
    // <= limit without overflowing: with limit 2^63, 922337203685477580 followed by the digit 8
    // gives exactly 2^63, and followed by 9 it also stops at 2^63.
    if (magnitude >= limit || magnitude > (limit - digit) / 10)
        return limit;
    return magnitude * 10 + digit;
}

} // namespace

std::optional<JsonKind> classify_token(std::string_view token)
{
    if (token == "null")
        return JsonKind::null;
    if (token == "true" || token == "false")
        return JsonKind::boolean;

    bool first = true;
    bool real = false;
    int points = 0;
    int exponents = 0;
    int signs = 0;
    std::size_t digits = 0;
    for (const char c : token) {
        // An ignored byte skips the update of first, so in " -5" the sign still counts as leading.
        if (is_ignored(c))
            continue;
        if (is_digit(c)) {
            ++digits;
        } else if (c == '.') {
            if (++points > 1)
                return std::nullopt;
            real = true;
        } else if (is_sign(c) && first) {
            // A leading sign keeps an integer an integer.
        } else if (first) {
            return std::nullopt;
        } else if (c == 'e' || c == 'E') {
            if (++exponents > 1)
                return std::nullopt;
            real = true;
        } else if (is_sign(c)) {
            if (++signs > 1)
                return std::nullopt;
            real = true;
        } else {
            return std::nullopt;
        }
        first = false;
    }
    // Traces: "-1.5e+3" is a real, "+7" an integer, while "." or "-" has no digit and is rejected.
    if (digits == 0)
        return std::nullopt;
    return real ? JsonKind::real : JsonKind::integer;
}

std::int64_t integer_value(std::string_view literal)
{
    bool negative = false;
    bool first = true;
    std::uint64_t magnitude = 0;
    // The limit is 2^63, so -9223372036854775808 fits exactly while 9223372036854775808 saturates
    // to the maximum.
    constexpr std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
    for (const char c : literal) {
        if (is_ignored(c))
            continue;
        if (first && is_sign(c))
            negative = c == '-';
        else
            magnitude = add_digit(magnitude, static_cast<std::uint64_t>(c - '0'), limit);
        first = false;
    }
    if (negative)
        return magnitude >= limit ? std::numeric_limits<std::int64_t>::min()
                                  : -static_cast<std::int64_t>(magnitude);
    return magnitude >= limit ? std::numeric_limits<std::int64_t>::max()
                              : static_cast<std::int64_t>(magnitude);
}

double real_value(std::string_view literal)
{
    // std::from_chars reads no leading "+" and no ignored characters, so give it a clean copy.
    std::string number;
    number.reserve(literal.size());
    for (const char c : literal) {
        // Only a leading "+" is dropped; a "+" after an exponent letter stays, as from_chars
        // accepts it there.
        if (!is_ignored(c) && !(number.empty() && c == '+'))
            number += c;
    }
    if (number.empty())
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // On out of range, from_chars leaves value untouched, so the magnitude decides the result:
    // "1e-400" becomes 0 and "1e400" becomes infinity, each with the literal's sign.
    if (error == std::errc::result_out_of_range) {
        const bool negative = number.front() == '-';
        if (decimal_magnitude(negative ? std::string_view(number).substr(1) : number) < 0)
            return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    // Any other error, as for ".e5" with no number at its start, gives 0.
    return error == std::errc() ? value : 0;
}

std::int32_t truncate_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    // 2147483648.0 is 2^31, the first value past the 32-bit maximum. The lower bound lies one
    // below the minimum, because a value such as -2147483648.9 still truncates to -2147483648.
    if (value >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
