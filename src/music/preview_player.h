#pragma once

#include "kit/window_kit.h"
#include "music/lyric_timeline.h"
#include "services/loader.h"

#include <cstdint>
#include <memory>
#include <string>

class AudioEngine;
class MusicList;
class Tips;
class UnclaimedStreams;
class Workers;

// The preview player at the bottom of the music page: plays a track of the music list straight
// from its download address, with play/pause, previous/next (wrapping around), a progress slider,
// the elapsed/total clock, the lyric line being sung under the title, a pop-up volume slider and
// the animation that runs while it plays.
// One piece plays at a time. Every call is made on the window thread; addresses are opened on a
// worker, so the window never waits for the network. Only http and https addresses are opened
// (see AudioEngine::open_stream): a row naming a local file fails like one that cannot be read.
class PreviewPlayer
{
public:
    // Registers the player's event handlers; the audio library starts on the first init_audio.
    PreviewPlayer(UiKit& kit, Tips& tips, AudioEngine& engine, Workers& workers, MusicList& tracks);
    ~PreviewPlayer();
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    // Starts the audio library unless it runs already, and says how that went.
    void init_audio();
    bool audio_ready() const { return audio_ready_; }

    // Closes the piece loaded now and opens the track of `row` (one of the music list's rows) on
    // a worker; it plays once open. A later play_row stops an open still running, and closes the
    // piece it opened.
    void play_row(int row);
    void play_pause();
    void next();
    void previous();

    // The stream loaded now; 0 when none.
    std::uint32_t channel() const { return channel_; }

private:
    void start_playing(std::uint32_t opened, const std::string& title, const std::string& lyric);
    void play_other(int row);
    void show_position();
    void seek_to_percent(int percent);
    void toggle_volume_slider();
    void volume_changed(int volume);
    void show_playing(bool playing);
    void close_channel();

    UiKit& kit_;
    Tips& tips_;
    AudioEngine& engine_;
    MusicList& tracks_;
    PictureView& cover_;
    LabelView& title_;
    LabelView& lyric_line_;
    PictureView& dancing_;
    ButtonView& play_button_;
    SliderView& progress_;
    LabelView& clock_;
    SliderView& volume_slider_;
    bool audio_ready_ = false;
    std::uint32_t channel_ = 0;
    // The lyric of the piece loaded now.
    LyricTimeline lyric_;
    // Shared with the opens still running, which may outlive the player.
    std::shared_ptr<UnclaimedStreams> unclaimed_;
    Loader opener_;
};
