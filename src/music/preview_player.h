#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

class AudioEngine;
class Tips;
class UiKit;

// The preview player at the bottom of the music page: plays a row of the music list straight
// from its download address, with play/pause, previous/next (wrapping around), a progress slider,
// the elapsed/total clock, a pop-up volume slider and the animation that runs while it plays.
// One piece plays at a time.
class PreviewPlayer
{
public:
    // Registers the player's event handlers; the audio library starts on the first init_audio.
    PreviewPlayer(UiKit& kit, Tips& tips, AudioEngine& engine);
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    // Starts the audio library unless it runs already, and says how that went.
    void init_audio();
    bool audio_ready() const { return audio_ready_; }

    // Loads and plays `row` of the music list, closing the piece loaded before. Runs on any
    // thread; when two overlap, the one started last wins and the other's piece is closed.
    void play_row(int row);
    void play_pause();
    void next();
    void previous();

    // The stream loaded now; 0 when none.
    std::uint32_t channel() const;

private:
    void show_position();
    void seek_to_percent(int percent);
    void toggle_volume_slider();
    void volume_changed(int volume);
    void show_playing(bool playing);
    // Takes the loaded stream out and closes it.
    void close_channel();

    UiKit& kit_;
    Tips& tips_;
    AudioEngine& engine_;
    std::atomic<bool> audio_ready_{false};
    // Each play_row takes the next number; only the latest may keep the piece it opened.
    std::atomic<std::uint64_t> plays_{0};
    mutable std::mutex channel_mutex_;
    std::uint32_t channel_ = 0;
};
