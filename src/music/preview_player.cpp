#include "music/preview_player.h"

#include "music/audio_engine.h"
#include "music/clock_text.h"
#include "music/unclaimed_streams.h"
#include "services/tips.h"

#include <cmath>

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* position_timer = "试听进度时钟";
constexpr int position_period_ms = 100;

constexpr const char* volume_button = "按钮_试听_音量";

// Cells of a music-list row.
constexpr int picture_cell = 0;
constexpr int title_cell = 1;
constexpr int address_cell = 3;

constexpr std::uint32_t playing = 1;

} // namespace

PreviewPlayer::PreviewPlayer(UiKit& kit, Tips& tips, AudioEngine& engine, Workers& workers)
    : kit_(kit), tips_(tips), engine_(engine), list_(kit.row_list("列表框_音乐解析")),
      cover_(kit.picture_box("图片框_试听_封面")), title_(kit.label("标签_试听_歌名")),
      dancing_(kit.picture_box("图片框_跳动")), play_button_(kit.button("按钮_试听_播放暂停")),
      progress_(kit.slider("滑块条_试听_进度")), clock_(kit.label("标签_试听_时间")),
      volume_slider_(kit.slider("滑块条_音量")),
      unclaimed_(std::make_shared<UnclaimedStreams>(engine)),
      opener_(workers, kit, WorkService::Music)
{
    play_button_.on_click([this] { play_pause(); });
    kit.button("按钮_试听_下一首").on_click([this] { next(); });
    kit.button("按钮_试听_上一首").on_click([this] { previous(); });
    progress_.on_value_changed([this](int value) { seek_to_percent(value); });
    kit.button(volume_button).on_click([this] { toggle_volume_slider(); });
    volume_slider_.on_value_changed([this](int value) { volume_changed(value); });
    volume_slider_.on_focus([this](bool gained) {
        if (!gained && kit_.focused_control() != volume_button)
            volume_slider_.set_visible(false);
    });
}

PreviewPlayer::~PreviewPlayer()
{
    opener_.stop();
    unclaimed_->close_unclaimed();
}

void PreviewPlayer::init_audio()
{
    if (audio_ready_)
        return;
    const bool started = engine_.init(-1, 44100);
    tips_.show_outcome(started, "BASS初始化成功", "BASS初始化失败");
    audio_ready_ = started;
}

void PreviewPlayer::close_channel()
{
    if (channel_ != 0)
        engine_.close_stream(channel_);
    channel_ = 0;
}

void PreviewPlayer::play_row(int row)
{
    title_.set_text("正在解析...");
    cover_.set_picture(list_.cell_picture(row, picture_cell));
    const std::string address = list_.cell_text(row, address_cell);
    const std::string title = list_.cell_text(row, title_cell);
    close_channel();
    dancing_.set_animation_running(false);
    kit_.kill_timer(main_window, position_timer);
    // The open running for an earlier row is not wanted any more, nor what it opened.
    opener_.stop();
    unclaimed_->close_unclaimed();
    opener_.start([unclaimed = unclaimed_,
                   address](const LoadRun& run) { return unclaimed->open(address, run.stop()); },
                  [this, title](std::uint32_t opened) { start_playing(opened, title); });
}

void PreviewPlayer::start_playing(std::uint32_t opened, const std::string& title)
{
    unclaimed_->claim(opened);
    channel_ = opened;
    if (opened == 0) {
        tips_.show_failure("当前音乐解析失败");
        play_button_.set_checked(false);
        title_.set_text("");
        return;
    }
    engine_.play(opened, true);
    dancing_.set_animation_running(true);
    kit_.start_timer(main_window, position_timer, position_period_ms, [this] { show_position(); });
    play_button_.set_checked(true);
    title_.set_text(title);
    engine_.set_volume(opened, volume_slider_.position());
}

void PreviewPlayer::show_playing(bool now_playing)
{
    play_button_.set_checked(now_playing);
    dancing_.set_animation_running(now_playing);
}

void PreviewPlayer::play_pause()
{
    if (list_.row_count() == 0)
        return;
    if (channel_ == 0) {
        play_row(list_.current_row());
        return;
    }
    if (engine_.is_active(channel_) == playing) {
        engine_.pause(channel_);
        show_playing(false);
    } else {
        engine_.play(channel_, false);
        show_playing(true);
    }
}

void PreviewPlayer::next()
{
    const int rows = list_.row_count();
    if (rows == 0 || channel_ == 0)
        return;
    const int current = list_.current_row();
    play_other(current >= rows - 1 ? 0 : current + 1);
}

void PreviewPlayer::previous()
{
    const int rows = list_.row_count();
    if (rows == 0 || channel_ == 0)
        return;
    const int current = list_.current_row();
    play_other(current <= 0 ? rows - 1 : current - 1);
}

void PreviewPlayer::play_other(int row)
{
    list_.set_current_row(row);
    play_row(row);
    list_.scroll_to_row(row);
}

void PreviewPlayer::show_position()
{
    const std::uint64_t length = engine_.length(channel_);
    const std::uint64_t position = engine_.position(channel_);
    if (length > 0)
        progress_.set_position(static_cast<int>(
            std::lround(static_cast<double>(position) / static_cast<double>(length) * 100.0)));
    clock_.set_text(clock_text(engine_.seconds(channel_, position)) + "/" +
                    clock_text(engine_.seconds(channel_, length)));
    if (engine_.is_active(channel_) == 0)
        kit_.kill_timer(main_window, position_timer);
}

void PreviewPlayer::seek_to_percent(int percent)
{
    if (channel_ != 0)
        engine_.seek(channel_,
                     engine_.length(channel_) * static_cast<std::uint64_t>(percent) / 100);
}

void PreviewPlayer::toggle_volume_slider()
{
    if (volume_slider_.visible()) {
        volume_slider_.set_visible(false);
        return;
    }
    volume_slider_.set_visible(true);
    volume_slider_.set_focus();
}

void PreviewPlayer::volume_changed(int volume)
{
    if (channel_ != 0)
        engine_.set_volume(channel_, volume);
}
