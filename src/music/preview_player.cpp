#include "music/preview_player.h"

#include "kit/window_kit.h"
#include "music/audio_engine.h"
#include "music/clock_text.h"
#include "services/tips.h"

#include <cmath>

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* position_timer = "试听进度时钟";
constexpr int position_period_ms = 100;

constexpr const char* music_list = "列表框_音乐解析";
constexpr const char* cover = "图片框_试听_封面";
constexpr const char* title = "标签_试听_歌名";
constexpr const char* dancing = "图片框_跳动";
constexpr const char* previous_button = "按钮_试听_上一首";
constexpr const char* play_button = "按钮_试听_播放暂停";
constexpr const char* next_button = "按钮_试听_下一首";
constexpr const char* progress = "滑块条_试听_进度";
constexpr const char* clock_label = "标签_试听_时间";
constexpr const char* volume_button = "按钮_试听_音量";
constexpr const char* volume_slider = "滑块条_音量";

// Cells of a music-list row.
constexpr int picture_cell = 0;
constexpr int title_cell = 1;
constexpr int address_cell = 3;

constexpr std::uint32_t playing = 1;

} // namespace

PreviewPlayer::PreviewPlayer(UiKit& kit, Tips& tips, AudioEngine& engine)
    : kit_(kit), tips_(tips), engine_(engine)
{
    kit_.on_click(play_button, [this] { play_pause(); });
    kit_.on_click(next_button, [this] { next(); });
    kit_.on_click(previous_button, [this] { previous(); });
    kit_.slider(progress).on_value_changed([this](int value) { seek_to_percent(value); });
    kit_.on_click(volume_button, [this] { toggle_volume_slider(); });
    kit_.slider(volume_slider).on_value_changed([this](int value) { volume_changed(value); });
    kit_.on_focus(volume_slider, [this](bool gained) {
        if (!gained && kit_.focused_control() != volume_button)
            kit_.control(volume_slider).set_visible(false);
    });
}

void PreviewPlayer::init_audio()
{
    if (audio_ready_)
        return;
    const bool started = engine_.init(-1, 44100);
    tips_.show_outcome(started, "BASS初始化成功", "BASS初始化失败");
    audio_ready_ = started;
}

std::uint32_t PreviewPlayer::channel() const
{
    const std::lock_guard lock(channel_mutex_);
    return channel_;
}

void PreviewPlayer::close_channel()
{
    std::uint32_t loaded = 0;
    {
        const std::lock_guard lock(channel_mutex_);
        std::swap(loaded, channel_);
    }
    if (loaded != 0)
        engine_.close_stream(loaded);
}

void PreviewPlayer::play_row(int row)
{
    const std::uint64_t play = ++plays_;
    kit_.set_text(title, "正在解析...");
    kit_.set_picture(cover, kit_.cell_picture(music_list, row, picture_cell));
    const std::string address = kit_.cell_text(music_list, row, address_cell);
    close_channel();
    const std::uint32_t opened = engine_.open_stream(address);
    kit_.picture_box(dancing).set_animation_running(false);
    kit_.kill_timer(main_window, position_timer);
    {
        const std::lock_guard lock(channel_mutex_);
        if (play != plays_) {
            // A later play_row started meanwhile: its piece is the one to keep.
            if (opened != 0)
                engine_.close_stream(opened);
            return;
        }
        channel_ = opened;
    }
    if (opened == 0) {
        tips_.show_failure("当前音乐解析失败");
        kit_.button(play_button).set_checked(false);
        kit_.set_text(title, "");
        return;
    }
    engine_.play(opened, true);
    kit_.picture_box(dancing).set_animation_running(true);
    kit_.start_timer(main_window, position_timer, position_period_ms, [this] { show_position(); });
    kit_.button(play_button).set_checked(true);
    kit_.set_text(title, kit_.cell_text(music_list, row, title_cell));
    engine_.set_volume(opened, kit_.slider(volume_slider).position());
}

void PreviewPlayer::show_playing(bool now_playing)
{
    kit_.button(play_button).set_checked(now_playing);
    kit_.picture_box(dancing).set_animation_running(now_playing);
}

void PreviewPlayer::play_pause()
{
    if (kit_.row_count(music_list) == 0)
        return;
    const std::uint32_t loaded = channel();
    if (loaded == 0) {
        play_row(kit_.current_row(music_list));
        return;
    }
    if (engine_.is_active(loaded) == playing) {
        engine_.pause(loaded);
        show_playing(false);
    } else {
        engine_.play(loaded, false);
        show_playing(true);
    }
}

void PreviewPlayer::next()
{
    const int rows = kit_.row_count(music_list);
    if (rows == 0 || channel() == 0)
        return;
    const int current = kit_.current_row(music_list);
    const int row = current >= rows - 1 ? 0 : current + 1;
    kit_.set_current_row(music_list, row);
    play_row(row);
    kit_.row_list(music_list).scroll_to_row(row);
}

void PreviewPlayer::previous()
{
    const int rows = kit_.row_count(music_list);
    if (rows == 0 || channel() == 0)
        return;
    const int current = kit_.current_row(music_list);
    const int row = current <= 0 ? rows - 1 : current - 1;
    kit_.set_current_row(music_list, row);
    play_row(row);
    kit_.row_list(music_list).scroll_to_row(row);
}

void PreviewPlayer::show_position()
{
    const std::uint32_t loaded = channel();
    const std::uint64_t length = engine_.length(loaded);
    const std::uint64_t position = engine_.position(loaded);
    if (length > 0)
        kit_.slider(progress).set_position(static_cast<int>(
            std::lround(static_cast<double>(position) / static_cast<double>(length) * 100.0)));
    kit_.set_text(clock_label, clock_text(engine_.seconds(loaded, position)) + "/" +
                                   clock_text(engine_.seconds(loaded, length)));
    if (engine_.is_active(loaded) == 0)
        kit_.kill_timer(main_window, position_timer);
}

void PreviewPlayer::seek_to_percent(int percent)
{
    const std::uint32_t loaded = channel();
    if (loaded != 0)
        engine_.seek(loaded, engine_.length(loaded) * static_cast<std::uint64_t>(percent) / 100);
}

void PreviewPlayer::toggle_volume_slider()
{
    if (kit_.control(volume_slider).visible()) {
        kit_.control(volume_slider).set_visible(false);
        return;
    }
    kit_.control(volume_slider).set_visible(true);
    kit_.set_focus(volume_slider);
}

void PreviewPlayer::volume_changed(int volume)
{
    const std::uint32_t loaded = channel();
    if (loaded != 0)
        engine_.set_volume(loaded, volume);
}
