#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Regular-expression matching with the pattern syntax the features are written in (the
// JavaScript/VBScript dialect: "\w", "[^...]", "\uXXXX"), on PCRE2 in UTF-8 mode. One `execute`
// keeps its subject and every match until the next `execute`; the readers then pick matches and
// capture groups by 1-based number. Positions are 0-based byte offsets into the subject.
class RegexMatcher
{
public:
    // One match as `scan` hands it over: its capture groups seen in the subject.
    class Match
    {
    public:
        Match(std::string_view subject, const std::size_t* offsets, int group_count)
            : subject_(subject), offsets_(offsets), group_count_(group_count)
        {}
        // Text of capture group `g` (0: the whole match); empty when there is no such group or
        // it took no part in the match.
        std::string_view group(int g) const;

    private:
        std::string_view subject_;
        const std::size_t* offsets_;
        int group_count_;
    };

    // Runs `pattern` over `subject`. "." always matches line breaks as well. With `global` every
    // non-overlapping match is kept, otherwise only the first. With `translate_quote` every
    // "#引号" in the pattern stands for a double quote. True when the pattern compiled and ran,
    // whether or not anything matched; false for a bad pattern, a subject that is not valid
    // UTF-8, or a match that exceeded the backtracking limit (no matches are kept then).
    bool execute(std::string_view pattern, std::string_view subject, bool case_sensitive = false,
                 bool multiline = true, bool global = true, bool translate_quote = false);

    // As `execute` (without the quote marker), taking `subject` over instead of copying it.
    bool execute_taking(std::string_view pattern, std::string&& subject,
                        bool case_sensitive = false, bool multiline = true, bool global = true);

    // As `execute` with every match, but hands each match to `visit` as it is found and keeps
    // neither the subject nor the matches (match_count() is then 0); `visit` returns false to
    // stop. For readers that turn many matches into something else and need none afterwards.
    bool scan(std::string_view pattern, std::string_view subject,
              const std::function<bool(const Match&)>& visit);

    // The subject of the last `execute`.
    const std::string& subject() const { return subject_; }

    int match_count() const { return static_cast<int>(match_offsets_.size() / slots_per_match()); }

    // Text of match `n`; empty when there is no such match. `position` receives its byte offset,
    // or -1 when there is no such match.
    std::string match_text(int n, int* position = nullptr) const;

    // Text of capture group `g` of match `n`; empty when either does not exist or the group took
    // no part in the match, and `position` is then -1.
    std::string submatch_text(int n, int g, int* position = nullptr) const;

    // The same text as `submatch_text`, seen in the kept subject: valid until the next
    // `execute` or the matcher's end. For readers that take many groups and keep few.
    std::string_view submatch_view(int n, int g) const;

private:
    // Runs the pattern over `subject`, handing each match's offsets to `on_match`, which
    // returns false to stop.
    bool run(std::string_view pattern, std::string_view subject, bool case_sensitive,
             bool multiline, bool global, bool translate_quote,
             const std::function<bool(const std::size_t* offsets)>& on_match);
    bool run_keeping(std::string_view pattern, bool case_sensitive, bool multiline, bool global,
                     bool translate_quote);
    std::size_t slots_per_match() const { return 2 * (static_cast<std::size_t>(group_count_) + 1); }
    std::string_view slice(int n, int g, int* position) const;

    std::string subject_;
    int group_count_ = 0;
    // For every match, start and end of the whole match and then of each group, in that order.
    std::vector<std::size_t> match_offsets_;
};
