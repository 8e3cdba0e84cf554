#include "data/regex_matcher.h"

#include "data/text_helpers.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <algorithm>
#include <cstdint>
#include <memory>
#include <pcre2.h>

namespace {

// Bounds the work of one match attempt so that a pattern with runaway backtracking fails
// instead of hanging the calling thread.
constexpr std::uint32_t match_limit = 10'000'000;
constexpr PCRE2_SIZE jit_stack_start = 32 * 1024;
constexpr PCRE2_SIZE jit_stack_max = 4 * 1024 * 1024;

// The JavaScript dialect of the patterns: "\uXXXX" and "\xXX" escapes, "[]" as an empty class,
// and a back reference to an unset group matching the empty text.
constexpr std::uint32_t dialect_options =
    PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;

struct Pcre2Free
{
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
    void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); }
    void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
    void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
    void operator()(pcre2_jit_stack* p) const { pcre2_jit_stack_free(p); }
};

template <class T> using Owned = std::unique_ptr<T, Pcre2Free>;

Owned<pcre2_code> compile(const std::string& pattern, bool case_sensitive, bool multiline)
{
    const Owned<pcre2_compile_context> context(pcre2_compile_context_create(nullptr));
    if (!context)
        return nullptr;
    // Carriage returns end lines too, so "$" stops before a CR LF line break.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    std::uint32_t options = dialect_options | PCRE2_DOTALL;
    if (!case_sensitive)
        options |= PCRE2_CASELESS;
    if (multiline)
        options |= PCRE2_MULTILINE;
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    Owned<pcre2_code> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                         pattern.size(), options, &error, &error_offset,
                                         context.get()));
    // Without JIT support the interpreter runs the same pattern, only slower.
    if (code)
        pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    return code;
}

// Offset of the character after the one starting at `at` in valid UTF-8 text.
std::size_t next_character(std::string_view text, std::size_t at)
{
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

} // namespace

bool RegexMatcher::execute(std::string_view pattern, std::string_view subject, bool case_sensitive,
                           bool multiline, bool global, bool translate_quote)
{
    subject_.assign(subject);
    return run_keeping(pattern, case_sensitive, multiline, global, translate_quote);
}

bool RegexMatcher::execute_taking(std::string_view pattern, std::string&& subject,
                                  bool case_sensitive, bool multiline, bool global)
{
    subject_ = std::move(subject);
    return run_keeping(pattern, case_sensitive, multiline, global, false);
}

bool RegexMatcher::scan(std::string_view pattern, std::string_view subject,
                        const std::function<bool(const Match&)>& visit)
{
    subject_.clear();
    return run(pattern, subject, false, true, true, false, [&](const std::size_t* offsets) {
        return visit(Match(subject, offsets, group_count_));
    });
}

bool RegexMatcher::run_keeping(std::string_view pattern, bool case_sensitive, bool multiline,
                               bool global, bool translate_quote)
{
    // The matches go straight into the kept list, whose room a matcher used again keeps.
    return run(pattern, subject_, case_sensitive, multiline, global, translate_quote,
               [this](const std::size_t* offsets) {
                   match_offsets_.insert(match_offsets_.end(), offsets,
                                         offsets + slots_per_match());
                   return true;
               });
}

bool RegexMatcher::run(std::string_view pattern, std::string_view subject, bool case_sensitive,
                       bool multiline, bool global, bool translate_quote,
                       const std::function<bool(const std::size_t* offsets)>& on_match)
{
    group_count_ = 0;
    match_offsets_.clear();

    const auto code =
        compile(translate_quote ? translate_quote_marker(pattern) : std::string(pattern),
                case_sensitive, multiline);
    if (!code)
        return false;
    std::uint32_t captures = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    const Owned<pcre2_match_data> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const Owned<pcre2_match_context> context(pcre2_match_context_create(nullptr));
    const Owned<pcre2_jit_stack> stack(
        pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr));
    if (!data || !context || !stack)
        return false;
    pcre2_set_match_limit(context.get(), match_limit);
    pcre2_jit_stack_assign(context.get(), nullptr, stack.get());

    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    group_count_ = static_cast<int>(captures);
    std::uint32_t utf_check = 0;
    std::size_t start = 0;
    while (true) {
        const int result = pcre2_match(code.get(), text, subject.size(), start, utf_check,
                                       data.get(), context.get());
        if (result == PCRE2_ERROR_NOMATCH)
            break;
        if (result < 0) {
            group_count_ = 0;
            match_offsets_.clear();
            return false;
        }
        // The first call has validated the whole subject; checking it again on every later
        // call would make a long subject with many matches quadratic.
        utf_check = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        if (!on_match(ovector) || !global)
            break;
        const std::size_t match_start = ovector[0];
        const std::size_t match_end = ovector[1];
        if (match_end > match_start && match_end > start) {
            start = match_end;
            continue;
        }
        // An empty match: move on by one character so the next search cannot find it again.
        const std::size_t from = std::max(match_end, start);
        if (from >= subject.size())
            break;
        start = next_character(subject, from);
    }
    return true;
}

std::string RegexMatcher::match_text(int n, int* position) const
{
    return std::string(slice(n, 0, position));
}

std::string RegexMatcher::submatch_text(int n, int g, int* position) const
{
    if (g < 1) {
        if (position)
            *position = -1;
        return {};
    }
    return std::string(slice(n, g, position));
}

std::string_view RegexMatcher::submatch_view(int n, int g) const
{
    return g < 1 ? std::string_view() : slice(n, g, nullptr);
}

std::string_view RegexMatcher::Match::group(int g) const
{
    if (g < 0 || g > group_count_)
        return {};
    const std::size_t start = offsets_[2 * static_cast<std::size_t>(g)];
    const std::size_t end = offsets_[2 * static_cast<std::size_t>(g) + 1];
    if (start == PCRE2_UNSET || end == PCRE2_UNSET || end < start)
        return {};
    return subject_.substr(start, end - start);
}

std::string_view RegexMatcher::slice(int n, int g, int* position) const
{
    if (position)
        *position = -1;
    if (n < 1 || n > match_count() || g > group_count_)
        return {};
    const std::size_t at =
        static_cast<std::size_t>(n - 1) * slots_per_match() + 2 * static_cast<std::size_t>(g);
    const std::size_t start = match_offsets_[at];
    const std::size_t end = match_offsets_[at + 1];
    if (start == PCRE2_UNSET || end == PCRE2_UNSET || end < start)
        return {};
    if (position)
        *position = static_cast<int>(start);
    return std::string_view(subject_).substr(start, end - start);
}
