// Runs the download list with its engine and its task file in a run directory, headless, until
// every row is done; for tests that kill a running program and start it again.
//
//   download_list_child [--file-size-limit=BYTES] RUN_DIR [URL TITLE | VIDEO_URL AUDIO_URL TITLE]
//
// A file-size limit stands in for a full disk: writes past it fail as on a full disk (the
// process ignores SIGXFSZ, so the write returns EFBIG instead of ending it).
// With an address it first adds a music download of it named TITLE, with two a video part of
// those streams into the video folder's "合并/"; every start brings back the rows the task file
// holds and lets them go on. While a row runs it prints "progress <bytes>" lines, and "merging"
// while a video row's streams are being merged; it prints "done" and exits 0 once the list is empty
// and the task file holds that, or prints "failed <reason shown on the row>" and exits 1 when a row
// fails.

#include "app/windows/program_windows.h"
#include "download/download_engine.h"
#include "download/download_list.h"
#include "download/download_task_journal.h"
#include "download/download_task_store.h"
#include "kit/qt/qt_ui_kit.h"
#include "services/app_paths.h"
#include "services/tips.h"
#include "services/workers.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr const char* size_limit_option = "--file-size-limit=";

void limit_file_size(const char* bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = std::stoull(bytes);
    const rlimit limits{limit, limit};
    setrlimit(RLIMIT_FSIZE, &limits);
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], size_limit_option, std::strlen(size_limit_option)) == 0) {
        limit_file_size(argv[1] + std::strlen(size_limit_option));
        first = 2;
    }
    const int given = argc - first;
    if (given < 1 || given > 4 || given == 2) {
        std::cerr << "usage: " << argv[0]
                  << " [--file-size-limit=BYTES] RUN_DIR [URL TITLE | VIDEO_URL AUDIO_URL TITLE]\n";
        return 2;
    }
    const std::string run_dir = argv[first];
    QApplication application(argc, argv);
    QDir::setSearchPaths("skin", {QString::fromStdString(run_dir + "/Skin")});
    const AppPaths paths = make_app_paths(run_dir);
    create_app_directories(paths);

    QtUiKit kit(program_window_forms());
    kit.load_window("Tarnel");
    Workers workers;
    Tips tips(kit, paths.icon_dir);
    DownloadEngine engine(run_dir + "/libxldl.so");
    if (!engine.init()) {
        std::cout << "failed engine" << std::endl;
        return 1;
    }
    int result = 0;
    {
        DownloadTaskJournal journal(kit, workers, download_task_file(paths.config_dir));
        DownloadList list(kit, tips, engine, paths.kernel_skin_dir, run_dir, {}, nullptr, &journal);
        if (given == 3)
            list.add_row(DownloadKind::Music, argv[first + 1], "", paths.music_dir, "",
                         argv[first + 2], "");
        if (given == 4)
            list.add_row(DownloadKind::Video, argv[first + 1], argv[first + 2],
                         paths.video_dir + "合并/", "", argv[first + 3], "71");
        bool restored = false;
        journal.load([&list, &restored](std::vector<DownloadRecord> records) {
            list.restore(std::move(records), true);
            restored = true;
        });
        QTimer watch;
        watch.callOnTimeout([&] {
            const std::vector<DownloadRecord> records = list.records();
            for (std::size_t row = 0; row < records.size(); ++row) {
                const DownloadRecord& record = records[row];
                if (record.phase == DownloadPhase::Failed ||
                    record.phase == DownloadPhase::StreamFailed) {
                    // The failure is in the task file before the program ends.
                    if (!journal.settled())
                        return;
                    std::cout << "failed "
                              << kit.row_list("列表框_下载列表").cell_text(static_cast<int>(row), 6)
                              << std::endl;
                    result = 1;
                    application.quit();
                    return;
                }
                if (record.phase == DownloadPhase::MergePending)
                    std::cout << "merging" << std::endl;
                else if (record.first_handle >= 0)
                    std::cout << "progress " << engine.query_task(record.first_handle).done_bytes
                              << std::endl;
            }
            if (restored && records.empty() && journal.settled()) {
                std::cout << "done" << std::endl;
                application.quit();
            }
        });
        watch.start(50);
        application.exec();
    }
    engine.uninit();
    return result;
}
