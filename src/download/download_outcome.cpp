/*
 * Turns the outcome of one download request, or of a batch of them, into a tip's text and icon,
 * and shows it through Tips. Single outcomes map one to one; batch_tip drops the NoVideo entries,
 * reuses the single tip when all the remaining outcomes agree, and otherwise builds a counted
 * summary.
 */
#include "download/download_outcome.h"

#include "services/tips.h"

#include <algorithm>

namespace {

constexpr const char* nothing_chosen_text = "没有选中要下载的视频";

bool created(DownloadOutcome outcome)
{
    return outcome == DownloadOutcome::VideoCreated || outcome == DownloadOutcome::MusicCreated;
}

bool already_there(DownloadOutcome outcome)
{
    return outcome == DownloadOutcome::TaskExists || outcome == DownloadOutcome::FileExists;
}

// Adds nothing for a zero count and joins parts with a full-width comma: made 2, there 0, failed 1
// gives "已创建2个任务，1个创建失败".
void append_count(std::string& text, std::size_t count, const std::string& before,
                  const std::string& after)
{
    if (count == 0)
        return;
    if (!text.empty())
        text += "，";
    text += before + std::to_string(count) + after;
}

} // namespace

OutcomeTip outcome_tip(DownloadOutcome outcome)
{
    switch (outcome) {
    case DownloadOutcome::NoVideo:
        return {false, nothing_chosen_text};
    case DownloadOutcome::VideoCreated:
        return {true, "解析任务创建完成"};
    case DownloadOutcome::MusicCreated:
        return {true, "音乐任务创建成功"};
    case DownloadOutcome::TaskExists:
        return {false, "任务已经存在"};
    case DownloadOutcome::FileExists:
        return {false, "文件已经存在"};
    case DownloadOutcome::VideoFailed:
        return {false, "视频任务创建失败"};
    case DownloadOutcome::AudioFailed:
        return {false, "音频任务创建失败"};
    case DownloadOutcome::MusicFailed:
        return {false, "音乐任务创建失败"};
    }
    // A value outside the listed enumerators falls back to the nothing-chosen tip.
    return {false, nothing_chosen_text};
}

OutcomeTip batch_tip(const std::vector<DownloadOutcome>& outcomes)
{
    // NoVideo requests are left out so they are not counted as failures; a batch of only NoVideo
    // gives the nothing-chosen tip.
    std::vector<DownloadOutcome> chosen;
    std::copy_if(outcomes.begin(), outcomes.end(), std::back_inserter(chosen),
                 [](DownloadOutcome outcome) { return outcome != DownloadOutcome::NoVideo; });
    if (chosen.empty())
        return outcome_tip(DownloadOutcome::NoVideo);
    if (std::all_of(chosen.begin(), chosen.end(),
                    [&](DownloadOutcome outcome) { return outcome == chosen.front(); }))
        return outcome_tip(chosen.front());

    const auto made =
        static_cast<std::size_t>(std::count_if(chosen.begin(), chosen.end(), created));
    const auto there =
        static_cast<std::size_t>(std::count_if(chosen.begin(), chosen.end(), already_there));
    // Whatever was neither created nor already there counts as failed: the three *Failed outcomes.
    const std::size_t failed = chosen.size() - made - there;
    std::string text;
    append_count(text, made, "已创建", "个任务");
    append_count(text, there, "", "个已经存在");
    append_count(text, failed, "", "个创建失败");
    // The success icon needs at least one creation and no failure; rows that already existed do
    // not spoil it.
    return {made > 0 && failed == 0, text};
}

void show_outcome_tip(Tips& tips, const OutcomeTip& tip)
{
    if (tip.success)
        tips.show_success(tip.text);
    else
        tips.show_failure(tip.text);
}
