/*
 * Drives the preview player: opens a track's address on a worker through opener_, then plays it on
 * the window thread. play_row resets the display, stops any earlier open and starts a new one.
 * start_playing claims the opened stream, starts the position timer and loads the lyric timeline.
 * The timer calls show_position until the stream stops being active. Streams opened but never
 * claimed are held in unclaimed_, so a superseded open or the destructor can close them.
 */
#include "music/preview_player.h"

#include "music/audio_engine.h"
#include "music/clock_text.h"
#include "music/music_list.h"
#include "music/unclaimed_streams.h"
#include "services/tips.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* main_window = "Tarnel";
// The timer is addressed by this window and timer name; starting and killing it must use the same
// pair.
constexpr const char* position_timer = "试听进度时钟";
// Ten position updates a second.
constexpr int position_period_ms = 100;

constexpr const char* volume_button = "按钮_试听_音量";

// The is_active value compared against to tell playing from paused.
constexpr std::uint32_t playing = 1;

} // namespace

PreviewPlayer::PreviewPlayer(UiKit& kit, Tips& tips, AudioEngine& engine, Workers& workers,
                             MusicList& tracks)
    : kit_(kit), tips_(tips), engine_(engine), tracks_(tracks),
      cover_(kit.picture_box("图片框_试听_封面")), title_(kit.label("标签_试听_歌名")),
      lyric_line_(kit.label("标签_试听_歌词")), dancing_(kit.picture_box("图片框_跳动")),
      play_button_(kit.button("按钮_试听_播放暂停")), progress_(kit.slider("滑块条_试听_进度")),
      clock_(kit.label("标签_试听_时间")), volume_slider_(kit.slider("滑块条_音量")),
      unclaimed_(std::make_shared<UnclaimedStreams>(engine)),
      opener_(workers, kit, WorkService::Music)
{
    play_button_.on_click([this] { play_pause(); });
    kit.button("按钮_试听_下一首").on_click([this] { next(); });
    kit.button("按钮_试听_上一首").on_click([this] { previous(); });
    progress_.on_value_changed([this](int value) { seek_to_percent(value); });
    kit.button(volume_button).on_click([this] { toggle_volume_slider(); });
    volume_slider_.on_value_changed([this](int value) { volume_changed(value); });
    // Loss of focus hides the slider unless the focus moved to the volume button, whose click then
    // toggles it; otherwise that click would hide the slider and at once show it again.
    volume_slider_.on_focus([this](bool gained) {
        if (!gained && kit_.focused_control() != volume_button)
            volume_slider_.set_visible(false);
    });
}

PreviewPlayer::~PreviewPlayer()
{
    // Stops the open still running, then closes the streams opens produced that no player claimed.
    opener_.stop();
    unclaimed_->close_unclaimed();
}

void PreviewPlayer::init_audio()
{
    if (audio_ready_)
        return;
    const bool started = engine_.init(-1, 44100);
    tips_.show_outcome(started, "BASS初始化成功", "BASS初始化失败");
    // A failed start leaves audio_ready_ false, so a later call tries again.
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
    const MusicTrack& track = tracks_.track(row);
    // A song the service could not resolve says why, and whatever plays goes on.
    if (!track.unavailable.empty()) {
        tips_.show_failure(track.unavailable);
        return;
    }
    title_.set_text("正在解析...");
    cover_.set_picture(track.picture);
    // Copied out so the callbacks hold values that do not depend on the list row staying as it is.
    const std::string address = track.address;
    const std::string title = track.title;
    const std::string lyric = track.lyric;
    // The old piece's lyric, stream, animation and timer all go before the new open starts, so
    // nothing of it is shown meanwhile.
    lyric_ = {};
    lyric_line_.set_text("");
    close_channel();
    dancing_.set_animation_running(false);
    kit_.kill_timer(main_window, position_timer);
    // The open running for an earlier row is not wanted any more, nor what it opened.
    opener_.stop();
    unclaimed_->close_unclaimed();
    // The first callback runs on a worker and holds unclaimed_ by shared pointer, so the stream
    // set outlives the player; run.stop() lets a superseded open give up. The second callback
    // receives the opened stream.
    opener_.start(
        [unclaimed = unclaimed_, address](const LoadRun& run) {
            return unclaimed->open(address, run.stop());
        },
        [this, title, lyric](std::uint32_t opened) { start_playing(opened, title, lyric); });
}

void PreviewPlayer::start_playing(std::uint32_t opened, const std::string& title,
                                  const std::string& lyric)
{
    // Claiming keeps a later close_unclaimed from closing the stream now owned as channel_.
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
    lyric_ = LyricTimeline(lyric);
    // A new stream takes the volume the slider shows.
    engine_.set_volume(opened, volume_slider_.position());
}

void PreviewPlayer::show_playing(bool now_playing)
{
    play_button_.set_checked(now_playing);
    dancing_.set_animation_running(now_playing);
}

void PreviewPlayer::play_pause()
{
    if (tracks_.size() == 0)
        return;
    if (channel_ == 0) {
        // Nothing chosen: the first row.
        play_row(std::max(tracks_.current_row(), 0));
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
    const int rows = tracks_.size();
    // Next and previous do nothing until a piece has been loaded.
    if (rows == 0 || channel_ == 0)
        return;
    const int current = tracks_.current_row();
    // Wraps around: with 5 rows, row 4 goes to 0, and row -1 goes to 0.
    play_other(current >= rows - 1 ? 0 : current + 1);
}

void PreviewPlayer::previous()
{
    const int rows = tracks_.size();
    if (rows == 0 || channel_ == 0)
        return;
    const int current = tracks_.current_row();
    // Row 0, or -1, goes to the last row.
    play_other(current <= 0 ? rows - 1 : current - 1);
}

void PreviewPlayer::play_other(int row)
{
    // Selecting first keeps the list's current row in step with what plays.
    tracks_.select(row);
    play_row(row);
}

void PreviewPlayer::show_position()
{
    const std::uint64_t length = engine_.length(channel_);
    const std::uint64_t position = engine_.position(channel_);
    // A zero length is skipped to avoid dividing by it. Example: position 3000 of length 12000
    // shows 25.
    if (length > 0)
        progress_.set_position(static_cast<int>(
            std::lround(static_cast<double>(position) / static_cast<double>(length) * 100.0)));
    const double seconds = engine_.seconds(channel_, position);
    clock_.set_text(clock_text(seconds) + "/" + clock_text(engine_.seconds(channel_, length)));
    lyric_line_.set_text(lyric_.line_at(seconds));
    // The timer stops once the stream is no longer active, for example when it ends.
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
    // Focusing the slider lets its focus-loss handler hide it later.
    volume_slider_.set_focus();
}

void PreviewPlayer::volume_changed(int volume)
{
    // Slider moves with no stream loaded are ignored; start_playing applies the slider's value
    // later.
    if (channel_ != 0)
        engine_.set_volume(channel_, volume);
}
