#include "data/regex_matcher.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// The first byte chooses the options, the bytes up to the first zero are the pattern and the
// rest is the subject. Every match and group is read back and must lie inside the subject.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned options = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto split = input.find('\0');
    const auto pattern = input.substr(0, split);
    const auto subject =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    RegexMatcher matcher;
    if (!matcher.execute(pattern, subject, options & 1, options & 2, options & 4, options & 8)) {
        if (matcher.match_count() != 0)
            std::abort();
        return 0;
    }
    for (int n = 1; n <= matcher.match_count(); ++n) {
        for (int g = 0; g <= 10; ++g) {
            int position = 0;
            const auto text =
                g == 0 ? matcher.match_text(n, &position) : matcher.submatch_text(n, g, &position);
            if (position >= 0 &&
                subject.substr(static_cast<std::size_t>(position), text.size()) != text)
                std::abort();
        }
    }
    return 0;
}
