/*
 * Builds the site's request signature. The two published keys are reordered into a mixin key. The
 * parameters are then sorted, stripped of !'()* in their values and percent-encoded into one
 * query. The MD5 of that query followed by the key becomes w_rid. wbi_signed_query adds the
 * timestamp before signing, so the query that is signed and the query that is sent hold the same
 * parameters.
 */
#include "data/wbi_signature.h"

#include "data/md5.h"

#include <algorithm>
#include <array>

namespace {

// The site's fixed reordering of the 64 characters of img_key + sub_key.
constexpr std::array<int, 64> mixin_order = {
    46, 47, 18, 2,  53, 8,  23, 32, 15, 50, 10, 31, 58, 3,  45, 35, 27, 43, 5,  49, 33, 9,
    42, 19, 29, 28, 14, 39, 12, 38, 41, 13, 37, 48, 7,  16, 24, 55, 40, 61, 26, 17, 0,  1,
    60, 51, 30, 4,  22, 25, 54, 21, 56, 59, 6,  63, 57, 62, 11, 36, 20, 34, 44, 52};

// Only the first 32 of the table's 64 positions are read.
constexpr std::size_t mixin_key_length = 32;

bool is_unreserved(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

std::string without_filtered_characters(std::string value)
{
    std::erase_if(
        value, [](char c) { return std::string_view("!'()*").find(c) != std::string_view::npos; });
    return value;
}

// The sorted, filtered and encoded "name=value&..." text the signature covers.
std::string canonical_query(QueryParameters parameters)
{
    // Pairs sort by name and, for a repeated name, by value, so the text is the same whatever
    // order the caller used.
    std::sort(parameters.begin(), parameters.end());
    std::string query;
    for (const auto& [name, value] : parameters) {
        if (!query.empty())
            query += '&';
        query += wbi_encoded(name) + "=" + wbi_encoded(without_filtered_characters(value));
    }
    return query;
}

} // namespace

std::string wbi_mixin_key(std::string_view img_key, std::string_view sub_key)
{
    const std::string both = std::string(img_key) + std::string(sub_key);
    // Every index in the table is below 64, so a joined text of 64 or more characters can be
    // indexed. Characters beyond the 64th are never read.
    if (both.size() < mixin_order.size())
        return {};
    std::string key;
    for (std::size_t i = 0; i < mixin_key_length; ++i)
        key += both[static_cast<std::size_t>(mixin_order[i])];
    return key;
}

std::string wbi_encoded(std::string_view value)
{
    constexpr const char* hex = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        if (is_unreserved(c)) {
            encoded += c;
        } else {
            // The cast to unsigned keeps a byte above 0x7F from turning negative before the shift.
            // The byte 0xC3, for example, becomes "%C3".
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string wbi_signature(QueryParameters parameters, std::string_view mixin_key)
{
    return md5_hex(canonical_query(std::move(parameters)) + std::string(mixin_key), false);
}

std::string wbi_signed_query(QueryParameters parameters, std::string_view mixin_key,
                             long long unix_seconds)
{
    // The timestamp goes in before signing because the signature covers it; the same list, sorted
    // again, forms the sent query.
    parameters.emplace_back("wts", std::to_string(unix_seconds));
    const std::string signature = wbi_signature(parameters, mixin_key);
    return canonical_query(std::move(parameters)) + "&w_rid=" + signature;
}
