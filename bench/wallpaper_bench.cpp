// How long the wallpaper page takes to fill one page of 27 thumbnails from a catalogue on
// 127.0.0.1 (list answer, 27 JPEGs of 1024 × 768 fetched, decoded, scaled to 240 × 170 and shown
// in the real grid, offscreen), against the floor of that work: decoding and scaling the same 27
// JPEGs with QImage alone in one thread. Best of five runs each.
#include "app/application.h"
#include "app/main_window.h"
#include "app/windows/program_windows.h"
#include "kit/qt/qt_ui_kit.h"
#include "offscreen_application.h"
#include "services/app_paths.h"
#include "services/endpoints.h"
#include "support/fake_wallpaper_catalogue.h"
#include "wallpaper/wallpaper_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int runs = 5;
constexpr const char* categories_box = "组合框_壁纸解析_分类";
constexpr const char* status_label = "标签_壁纸加载状态";
constexpr const char* grid = "列表框_壁纸";

// Runs the event loop until `done` holds; false after a minute without it.
bool pump_until(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 60000)
            return false;
        QEventLoop().processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The best of `runs` timings of `work`, in milliseconds.
double best_ms(const std::function<void()>& work)
{
    double best = 1e18;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication qt(argc, argv);
    char run_template[] = "/tmp/tarnel_wallpaper_bench_XXXXXX";
    const std::string run_dir = mkdtemp(run_template);

    const FakeWallpaperCatalogue catalogue(wallpaper_page_size);
    std::vector<std::string> thumbnails;
    for (int wallpaper = 1; wallpaper <= wallpaper_page_size; ++wallpaper)
        thumbnails.push_back(FakeWallpaperCatalogue::thumbnail(wallpaper));

    Endpoints here = catalogue.endpoints_for(load_run_directory_endpoints(run_dir));
    here.content = "file://" + run_dir + "/Content/";
    double page_ms = 0;
    bool complete = true;
    {
        QtUiKit kit(program_window_forms());
        Application app(kit, run_dir, here);
        app.set_paths(make_app_paths(run_dir));
        const auto loaded = [&kit] {
            return kit.control(categories_box).enabled() &&
                   kit.label(status_label).text() == "当前 第 1 页" &&
                   kit.row_list(grid).row_count() == wallpaper_page_size &&
                   !kit.row_list(grid).cell_picture(wallpaper_page_size - 1, 0).empty();
        };
        app.open_main_window();
        complete = pump_until(loaded);
        page_ms = best_ms([&] {
            app.main_window()->wallpaper_page()->start_load();
            complete =
                complete &&
                pump_until([&] { return kit.label(status_label).text() != "当前 第 1 页"; }) &&
                pump_until(loaded);
        });
    }
    fs::remove_all(run_dir);

    const double floor_ms = best_ms([&] {
        for (const std::string& bytes : thumbnails) {
            QImage picture;
            picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                 static_cast<int>(bytes.size()));
            const QImage scaled =
                picture.scaled(240, 170, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            complete = complete && !scaled.isNull();
        }
    });

    std::printf("%-62s %10.1f ms\n", "wallpaper page, 27 thumbnails from 127.0.0.1, shown",
                page_ms);
    std::printf("%-62s %10.1f ms\n", "QImage alone: decode and scale the 27 JPEGs, one thread",
                floor_ms);
    std::printf("ratio wallpaper_page_27 tarnel/qimage_decode_scale %.2f\n", page_ms / floor_ms);
    return complete ? EXIT_SUCCESS : EXIT_FAILURE;
}
