/*
 * Wraps one mpv player per stream. open creates the handle, and start sets the options,
 * initializes the player, observes three flags, starts the event thread and loads the address
 * paused. open then blocks in wait_loaded until the event thread settles load_. The event thread
 * turns player events into fields guarded by mutex_ and signals changed_, which wait_loaded, pause
 * and seek_seconds wait on. Byte positions are derived from rate_, channels_ and 2-byte samples.
 * The destructor sets quitting_, wakes the player and joins the thread before destroying the
 * handle.
 */
#include "audio_stream.h"

#include "bass_exports.h"

#include <chrono>
#include <clocale>
#include <cmath>
#include <mpv/client.h>
#include <string>

namespace {

// The player gives up on a silent server after this long; opening waits a little longer.
constexpr const char* network_timeout_seconds = "15";
constexpr auto open_wait = std::chrono::seconds(20);
// How long seek_seconds waits for the player's playback restart before giving up without recording
// a target.
constexpr auto seek_wait = std::chrono::seconds(10);

// Tags given to mpv_observe_property; handle() tells the three observed flags apart by matching
// event.reply_userdata against them, so they must stay distinct.
constexpr std::uint64_t reply_eof = 1;
constexpr std::uint64_t reply_buffering = 2;
constexpr std::uint64_t reply_idle = 3;
// Upper bound on pause()'s wait for core-idle; pause returns anyway once it passes.
constexpr auto pause_wait = std::chrono::seconds(2);

// Bytes per sample frame of one channel: 16-bit PCM.
constexpr std::uint64_t sample_bytes = 2;

// Zero when the player has no value or the read fails, so an unknown duration or position reads as
// 0 seconds.
double double_property(mpv_handle* mpv, const char* name)
{
    double value = 0.0;
    return mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) >= 0 ? value : 0.0;
}

// Zero on failure, which read_format and read_decoded_format treat as an unknown format.
int int_property(mpv_handle* mpv, const char* name)
{
    std::int64_t value = 0;
    return mpv_get_property(mpv, name, MPV_FORMAT_INT64, &value) >= 0 ? static_cast<int>(value) : 0;
}

// An unknown-format end maps to error_format; every other load error maps to error_file_open.
int load_error_of(const mpv_event_end_file& end)
{
    return end.error == MPV_ERROR_UNKNOWN_FORMAT ? bass::error_format : bass::error_file_open;
}

} // namespace

AudioStream::AudioStream(mpv_handle* mpv) : mpv_(mpv) {}

std::unique_ptr<AudioStream> AudioStream::open(const std::string& address,
                                               const std::string& outputs, int& error)
{
    // The player refuses to start under a locale that writes numbers with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* mpv = mpv_create();
    if (!mpv) {
        error = bass::error_unknown;
        return nullptr;
    }
    // Owned from here, so returning null after a failed start or load destroys the stream, joining
    // its event thread if one was started and destroying the handle.
    std::unique_ptr<AudioStream> stream(new AudioStream(mpv));
    if (!stream->start(address, outputs)) {
        error = bass::error_unknown;
        return nullptr;
    }
    // Blocks until the event thread sets load_ to Loaded or Failed, or open_wait passes.
    error = stream->wait_loaded();
    if (error != bass::error_ok)
        return nullptr;
    return stream;
}

bool AudioStream::start(const std::string& address, const std::string& outputs)
{
    // Set before mpv_initialize. "pause" opens the piece without playing it, and "keep-open" keeps
    // it loaded at its end so positions and seeks still work there.
    const char* options[][2] = {
        {"ytdl", "no"},
        {"vid", "no"},
        {"audio-display", "no"},
        {"ao", outputs.c_str()},
        {"keep-open", "yes"},
        {"pause", "yes"},
        {"idle", "yes"},
        // No scripts at all, the built-in ones included (statistics overlay, console, profile
        // switcher, on-screen controller): they need a video output, and each runs on a thread
        // of its own that the player leaves to finish after its handle is destroyed.
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"osc", "no"},
        {"config", "no"},
        {"input-default-bindings", "no"},
        {"network-timeout", network_timeout_seconds},
        {"audio-client-name", "Tarnel"},
    };
    for (const auto& option : options)
        mpv_set_option_string(mpv_, option[0], option[1]);
    if (mpv_initialize(mpv_) < 0)
        return false;
    // Each change arrives as MPV_EVENT_PROPERTY_CHANGE tagged with the reply value given here.
    mpv_observe_property(mpv_, reply_eof, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, reply_buffering, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, reply_idle, "core-idle", MPV_FORMAT_FLAG);
    // Started before loadfile, so the load's outcome is handled while open waits in wait_loaded.
    events_ = std::thread([this] { run_events(); });
    const char* command[] = {"loadfile", address.c_str(), nullptr};
    // This only queues the load; its outcome arrives later as FILE_LOADED or END_FILE.
    return mpv_command(mpv_, command) >= 0;
}

AudioStream::~AudioStream()
{
    // The thread does not exist when initialization failed; then only the handle is destroyed.
    if (events_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        // Makes the blocked mpv_wait_event return, so the event loop sees quitting_.
        mpv_wakeup(mpv_);
        events_.join();
    }
    // Destroyed only after the join, because the event thread uses mpv_ until it returns.
    mpv_terminate_destroy(mpv_);
}

int AudioStream::wait_loaded()
{
    std::unique_lock lock(mutex_);
    // On timeout load_ stays Pending and the caller gets error_timeout.
    if (!changed_.wait_for(lock, open_wait, [this] { return load_ != Load::Pending; }))
        return bass::error_timeout;
    return load_ == Load::Loaded ? bass::error_ok : load_error_;
}

void AudioStream::run_events()
{
    for (;;) {
        const mpv_event* event = mpv_wait_event(mpv_, -1);
        {
            const std::lock_guard lock(mutex_);
            // Any event that arrives after quitting_ is set is dropped, including the wakeup from
            // the destructor.
            if (quitting_ || event->event_id == MPV_EVENT_SHUTDOWN)
                return;
        }
        // Called without the lock; handle and the format readers take mutex_ themselves, after any
        // player property reads.
        handle(*event);
    }
}

void AudioStream::handle(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_FILE_LOADED:
        read_format();
        break;
    case MPV_EVENT_AUDIO_RECONFIG:
        read_decoded_format();
        break;
    // END_FILE while still Pending means the load failed; after a successful load it marks the
    // end.
    case MPV_EVENT_END_FILE: {
        const auto& end = *static_cast<const mpv_event_end_file*>(event.data);
        const std::lock_guard lock(mutex_);
        if (load_ == Load::Pending) {
            load_ = Load::Failed;
            // Ends for any reason other than an error are reported as error_file_open.
            load_error_ = end.reason == MPV_END_FILE_REASON_ERROR ? load_error_of(end)
                                                                  : bass::error_file_open;
        } else {
            ended_ = true;
        }
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART: {
        const std::lock_guard lock(mutex_);
        // seek_seconds waits for this count to change to know that its seek has landed.
        ++restarts_;
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto& change = *static_cast<const mpv_event_property*>(event.data);
        // Off unless the value is a flag and nonzero, so a property that is unavailable reads as
        // off.
        const bool on = change.format == MPV_FORMAT_FLAG && *static_cast<int*>(change.data) != 0;
        const std::lock_guard lock(mutex_);
        if (event.reply_userdata == reply_eof)
            ended_ = on;
        else if (event.reply_userdata == reply_buffering)
            waiting_for_data_ = on;
        else if (event.reply_userdata == reply_idle)
            core_idle_ = on;
        break;
    }
    default:
        return;
    }
    // Wakes every waiter; wait_loaded, pause and seek_seconds each re-check their own predicate.
    changed_.notify_all();
}

void AudioStream::read_decoded_format()
{
    const int rate = int_property(mpv_, "audio-params/samplerate");
    const int channels = int_property(mpv_, "audio-params/channel-count");
    const std::lock_guard lock(mutex_);
    // Ignored until read_format has marked the load Loaded, and non-positive values keep the
    // previous format.
    if (load_ == Load::Loaded && rate > 0 && channels > 0) {
        rate_ = rate;
        channels_ = channels;
    }
}

void AudioStream::read_format()
{
    // The decoder's format when it is known already, else the container's; the decoder's
    // replaces it once it is known (see read_decoded_format).
    int rate = int_property(mpv_, "audio-params/samplerate");
    int channels = int_property(mpv_, "audio-params/channel-count");
    if (rate <= 0 || channels <= 0) {
        rate = int_property(mpv_, "current-tracks/audio/demux-samplerate");
        channels = int_property(mpv_, "current-tracks/audio/demux-channel-count");
    }
    const double duration = double_property(mpv_, "duration");
    const std::lock_guard lock(mutex_);
    // The load fails with error_format, though the player opened the file, when neither source
    // gives a positive rate and channel count.
    if (rate <= 0 || channels <= 0) {
        load_ = Load::Failed;
        load_error_ = bass::error_format;
        return;
    }
    rate_ = rate;
    channels_ = channels;
    duration_ = duration;
    load_ = Load::Loaded;
}

std::uint64_t AudioStream::bytes_per_second() const
{
    // For example, 44100 Hz × 2 channels × 2 bytes = 176400 bytes a second.
    return static_cast<std::uint64_t>(rate_) * static_cast<std::uint64_t>(channels_) * sample_bytes;
}

// Whole sample frames, so a position never splits one.
std::uint64_t AudioStream::bytes_at(double seconds) const
{
    if (seconds <= 0.0)
        return 0;
    // Rounds to the nearest frame: 1.5 s at 44100 Hz is 66150 frames, which is 264600 bytes in
    // stereo.
    const auto frames = static_cast<std::uint64_t>(std::llround(seconds * rate_));
    return frames * static_cast<std::uint64_t>(channels_) * sample_bytes;
}

void AudioStream::play(bool restart)
{
    bool from_start = false;
    {
        const std::lock_guard lock(mutex_);
        // A first play with restart needs no seek, because a freshly loaded piece still stands at
        // its start.
        from_start = restart && (played_ || ended_);
        played_ = true;
        stopped_ = false;
        paused_ = false;
        // Cleared so that a later pause waits for the player to report idle again instead of
        // seeing a stale true.
        core_idle_ = false;
    }
    // Called without the lock, because seek_seconds takes mutex_ and waits on changed_.
    if (from_start)
        seek_seconds(0.0);
    int pause = 0;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &pause);
}

void AudioStream::pause()
{
    int pause = 1;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &pause);
    // The player stops a moment after being told to; until then its position still moves.
    std::unique_lock lock(mutex_);
    paused_ = true;
    // The result is ignored: after pause_wait, pause returns even if the player never reported
    // idle.
    changed_.wait_for(lock, pause_wait, [this] { return core_idle_; });
}

void AudioStream::stop()
{
    pause();
    const std::lock_guard lock(mutex_);
    stopped_ = true;
}

std::uint64_t AudioStream::length() const
{
    const std::lock_guard lock(mutex_);
    // Zero while the duration is unknown.
    return bytes_at(duration_);
}

std::uint64_t AudioStream::position() const
{
    // Read before taking the lock, like every other player call in this class.
    const double seconds = double_property(mpv_, "time-pos");
    const std::lock_guard lock(mutex_);
    const std::uint64_t end = bytes_at(duration_);
    if (ended_)
        return end;
    // The player may stand a sample short of a seek's target; until it moves on, it stands at
    // the target.
    if (seek_target_ >= 0.0 && seconds == landed_at_)
        return bytes_at(seek_target_);
    const std::uint64_t at = bytes_at(seconds);
    // Clamped to the length only when a duration is known; with duration 0 the position is not
    // capped.
    return duration_ > 0.0 && at > end ? end : at;
}

bool AudioStream::seek(std::uint64_t bytes)
{
    {
        const std::lock_guard lock(mutex_);
        // A target equal to the length is allowed. With an unknown duration the length is 0, so
        // only 0 passes.
        if (bytes > bytes_at(duration_))
            return false;
    }
    // seconds() takes mutex_ itself, so the lock above must already be released.
    seek_seconds(seconds(bytes));
    return true;
}

void AudioStream::seek_seconds(double seconds)
{
    std::unique_lock lock(mutex_);
    // Snapshot taken before the command is sent, so the restart that this seek causes changes the
    // count.
    const std::uint64_t before = restarts_;
    lock.unlock();
    const std::string target = std::to_string(seconds);
    const char* command[] = {"seek", target.c_str(), "absolute+exact", nullptr};
    // When the command is refused, the previous target stays recorded.
    if (mpv_command(mpv_, command) < 0)
        return;
    lock.lock();
    // Cleared while the seek runs, so position() does not pin to an older target.
    seek_target_ = -1.0;
    // On timeout no target is recorded and position() reports the player's own time.
    if (!changed_.wait_for(lock, seek_wait, [&] { return restarts_ != before; }))
        return;
    lock.unlock();
    const double landed = double_property(mpv_, "time-pos");
    lock.lock();
    // position() reports this target for as long as the player's time-pos still equals landed.
    seek_target_ = seconds;
    landed_at_ = landed;
}

std::uint32_t AudioStream::activity() const
{
    const std::lock_guard lock(mutex_);
    // Stopped or ended comes first, then paused, then stalled or playing by the buffering flag.
    if (stopped_ || ended_)
        return bass::active_stopped;
    if (paused_)
        return bass::active_paused;
    return waiting_for_data_ ? bass::active_stalled : bass::active_playing;
}

void AudioStream::set_volume(float volume)
{
    // Clamped to 0–1 and then scaled: 0.8 becomes 80, 1.5 becomes 100 and -0.2 becomes 0.
    double percent = std::fmin(std::fmax(volume, 0.0f), 1.0f) * 100.0;
    mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &percent);
}

float AudioStream::volume() const
{
    // Reads 0 when the property cannot be read.
    return static_cast<float>(double_property(mpv_, "volume") / 100.0);
}

double AudioStream::seconds(std::uint64_t bytes) const
{
    const std::lock_guard lock(mutex_);
    const std::uint64_t per_second = bytes_per_second();
    // With an unknown format the rate is 0, so this returns 0.0 instead of dividing by zero;
    // 176400 bytes at 44100 Hz stereo is 1.0 s.
    return per_second == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(per_second);
}
