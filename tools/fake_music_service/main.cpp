// The fake music service on its own, for offline demos: answers searches with the recorded
// answer, serves small generated pictures, and lets every result's download address lead to a
// generated song. Runs until it is stopped (Ctrl+C).

#include "support/fake_music_service.h"
#include "support/test_audio.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main()
{
    FakeMusicService service;
    service.set_answer(2, FakeMusicService::fixture("music_search.json"));
    TestAudio audio;
    audio.make({"song.mp3", 30.0, 44100, 2});
    service.set_download_target(audio.url("song.mp3"));
    std::printf("fake music service at %s\n\nEndpoints.ini:\n[Hosts]\nmusic=%s\n",
                service.base_url().c_str(), service.base_url().c_str());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
