/*
 * Keeps the subtitles of the last player answer with a parallel chosen flag for each one. offer
 * resets both vectors to the new list, toggle flips one flag by index, and rows and
 * chosen_languages read the two vectors side by side, so they must stay the same length.
 */
#include "videosite/subtitle_choice.h"

namespace {

constexpr const char* no_subtitles_text = "无字幕";
constexpr const char* sign_in_text = "登录后可选字幕";

} // namespace

void SubtitleChoice::offer(const PlayerInfo& info)
{
    answered_ = true;
    needs_sign_in_ = info.subtitles_need_sign_in;
    offered_ = info.subtitles;
    // Sizing chosen_ to offered_ keeps the index loops in toggle, rows and chosen_languages in
    // range.
    chosen_.assign(offered_.size(), false);
}

void SubtitleChoice::clear()
{
    answered_ = false;
    offered_.clear();
    chosen_.clear();
}

void SubtitleChoice::toggle(int entry)
{
    if (entry < 0 || static_cast<std::size_t>(entry) >= offered_.size())
        return;
    const auto index = static_cast<std::size_t>(entry);
    chosen_[index] = !chosen_[index];
}

std::vector<ChoiceEntry> SubtitleChoice::rows() const
{
    if (!answered_)
        return {};
    if (offered_.empty())
        return {{-1, needs_sign_in_ ? sign_in_text : no_subtitles_text, false, false}};
    std::vector<ChoiceEntry> rows;
    for (std::size_t index = 0; index < offered_.size(); ++index)
        rows.push_back(
            {static_cast<int>(index), subtitle_label(offered_[index]), true, chosen_[index]});
    return rows;
}

std::vector<std::string> SubtitleChoice::chosen_languages() const
{
    std::vector<std::string> languages;
    for (std::size_t i = 0; i < offered_.size(); ++i) {
        if (chosen_[i])
            languages.push_back(offered_[i].language);
    }
    return languages;
}
