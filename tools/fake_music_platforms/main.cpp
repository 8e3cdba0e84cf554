// The five music platforms on their own, for offline demos of the built-in music resolver: answers
// with the recorded (or recorded-shape) answers, serves small generated pictures, and lets every
// free song play a generated song. Runs until it is stopped (Ctrl+C).

#include "support/fake_music_platforms.h"
#include "support/test_audio.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main()
{
    FakeMusicPlatforms platforms;
    TestAudio audio;
    audio.make({"song.mp3", 30.0, 44100, 2});
    platforms.set_audio(audio.url("song.mp3"));
    const std::string address = platforms.base_url();
    const char* base = address.c_str();
    std::printf("fake music platforms at %s\n\nEndpoints.ini:\n[Hosts]\nmusic_netease=%s\n"
                "music_qq=%s\nmusic_kugou=%s\nmusic_kuwo=%s\nmusic_migu=%s\n",
                base, base, base, base, base, base);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
