#pragma once

#include <string>
#include <vector>

// The timed lines of an LRC lyric, in order of time, for showing the line being sung.
class LyricTimeline
{
public:
    LyricTimeline() = default;
    // Reads every "[mm:ss.xx]text" line (a line may carry several times); other lines, such as
    // "[ar:...]" tags, are skipped.
    explicit LyricTimeline(const std::string& lrc);

    // The line sung at `seconds`: the last one whose time has come; empty before the first.
    std::string line_at(double seconds) const;

private:
    struct Line
    {
        double seconds = 0;
        std::string text;
    };
    std::vector<Line> lines_;
};
