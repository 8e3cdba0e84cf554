#pragma once

#include "support/temp_dir.h"
#include "support/test_http_server.h"

#include <map>
#include <mutex>
#include <string>

// A piece of audio made by ffmpeg for a test: a sine tone of the given length, rate and channels.
struct AudioSpec
{
    std::string name; // file name, its extension chooses the format ("a.mp3", "b.ogg")
    double seconds = 1.0;
    int rate = 44100;
    int channels = 2;
    // Bytes of 16-bit PCM per second of this piece.
    long long bytes_per_second() const { return 2LL * rate * channels; }
};

// Test audio files in a temporary folder, served over HTTP (with Range) by a server on
// 127.0.0.1: "/<name>" answers the file, anything else 404.
class TestAudio
{
public:
    TestAudio();
    TestAudio(const TestAudio&) = delete;
    TestAudio& operator=(const TestAudio&) = delete;

    // Makes the file with ffmpeg (once per name); its path.
    std::string make(const AudioSpec& spec);
    // Serves `bytes` as the file `name`.
    void put(const std::string& name, const std::string& bytes);
    std::string url(const std::string& name) const { return server_.base_url() + "/" + name; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    TempDir dir_;
    TestHttpServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> made_;
};

// The audio library of the build's run directory.
inline std::string audio_library_path()
{
    return std::string(TARNEL_RUN_DIR_PATH) + "/lib/libbass.so";
}
