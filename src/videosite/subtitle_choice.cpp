#include "videosite/subtitle_choice.h"

namespace {

constexpr int button_width = 110;
constexpr const char* no_subtitles_text = "无字幕";
constexpr const char* sign_in_text = "登录后可选字幕";

} // namespace

SubtitleChoice::SubtitleChoice(ToolbarView& bar) : bar_(bar)
{
    bar_.on_button_click([this](int button) { toggle(button); });
}

void SubtitleChoice::offer(const PlayerInfo& info)
{
    clear();
    offered_ = info.subtitles;
    chosen_.assign(offered_.size(), false);
    for (const SubtitleTrack& track : offered_)
        bar_.insert_button(subtitle_label(track), button_width, track.language);
    if (offered_.empty()) {
        const int button = bar_.insert_button(
            info.subtitles_need_sign_in ? sign_in_text : no_subtitles_text, button_width * 2);
        bar_.set_button_enabled(button, false);
    }
}

void SubtitleChoice::clear()
{
    bar_.delete_buttons();
    offered_.clear();
    chosen_.clear();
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

void SubtitleChoice::toggle(int button)
{
    if (button < 0 || static_cast<std::size_t>(button) >= offered_.size())
        return;
    const auto index = static_cast<std::size_t>(button);
    chosen_[index] = !chosen_[index];
    bar_.set_button_selected(button, chosen_[index]);
}
