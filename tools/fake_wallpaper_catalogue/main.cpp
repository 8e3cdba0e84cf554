// Runs the fake wallpaper catalogue on its own, for offline demos of the program: it prints its
// address and the Endpoints.ini lines that point a run directory at it, then serves until
// interrupted.
//
//   fake_wallpaper_catalogue [count]    a catalogue of `count` wallpapers (default 40: one full
//                                       page, one short page, then the end)

#include "support/fake_wallpaper_catalogue.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const int count = argc == 2 ? std::atoi(argv[1]) : 40;
    if (argc > 2 || count < 1) {
        std::cerr << "usage: " << argv[0] << " [count]\n";
        return 2;
    }
    // Blocked before the server threads start, so that they inherit the mask and only the
    // wait below receives the stop signals.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    // The pictures are drawn with QImage, which wants no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    const FakeWallpaperCatalogue catalogue(count);
    std::cout << "Fake wallpaper catalogue at " << catalogue.base_url() << " with " << count
              << " wallpapers\n"
              << "Put these lines into <run dir>/Configuration/Endpoints.ini:\n\n"
              << catalogue.endpoints_ini() << "\nCtrl+C stops the catalogue." << std::endl;
    int received = 0;
    sigwait(&stop_signals, &received);
    return 0;
}
