// Runs the fake video site on its own, for offline demos of the program: it prints its address
// and the Endpoints.ini lines that point a run directory at it, then serves until interrupted.
//
//   fake_video_site            plain HTTP
//   fake_video_site --https    HTTPS with a fresh test CA (its file goes into the ini lines);
//                              search covers, which the site gives as "//host/..." and the
//                              program opens with https, only load this way
//   fake_video_site --every-codec
//                              (with or without --https) stream answers offering every codec
//                              (AVC, HEVC, AV1) and Dolby and Hi-Res audio, each served as real
//                              media of its kind

#include "support/fake_video_site.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    bool https = false;
    bool every_codec = false;
    for (int i = 1; i < argc; ++i) {
        const bool known = (std::strcmp(argv[i], "--https") == 0 && !https) ||
                           (std::strcmp(argv[i], "--every-codec") == 0 && !every_codec);
        if (!known) {
            std::cerr << "usage: " << argv[0] << " [--https] [--every-codec]\n";
            return 2;
        }
        (std::strcmp(argv[i], "--https") == 0 ? https : every_codec) = true;
    }
    // Blocked before the server threads start, so that they inherit the mask and only the
    // wait below receives the stop signals.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    // The certificates live as long as the server.
    const TempDir folder;
    const auto site = https ? std::make_unique<FakeVideoSite>(make_test_certificates(folder.path()))
                            : std::make_unique<FakeVideoSite>();
    // The media are made once, before the first download asks for them.
    FakeVideoSite::video_stream();
    if (every_codec)
        site->offer_every_codec();

    std::cout << "Fake video site at " << site->base_url() << "\n"
              << "Known videos: BV117411r7R1 (av85440373, one part), BV17x411w7KC (av170001, "
                 "ten parts)\n"
              << "QR sign-in: click the QR picture of 个人信息; the third poll plays the phone "
                 "confirming it\n"
              << "Put these lines into <run dir>/Configuration/Endpoints.ini:\n\n"
              << site->endpoints_ini() << "\nCtrl+C stops the site." << std::endl;
    int received = 0;
    sigwait(&stop_signals, &received);
    return 0;
}
