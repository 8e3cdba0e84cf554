// Runs the download list with its engine and its task file in a run directory, headless, until
// every row is done; for tests that kill a running program and start it again.
//
//   download_list_child RUN_DIR [URL TITLE]
//
// With an address it first adds a music download of it named TITLE; every start brings back the
// rows the task file holds and lets them go on. While a row runs it prints "progress <bytes>"
// lines; it prints "done" and exits 0 once the list is empty and the task file holds that, or
// prints "failed <reason>" and exits 1 when a row fails.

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
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: " << argv[0] << " RUN_DIR [URL TITLE]\n";
        return 2;
    }
    const std::string run_dir = argv[1];
    QApplication application(argc, argv);
    QDir::setSearchPaths("skin", {QString::fromStdString(run_dir + "/Skin")});
    const AppPaths paths = make_app_paths(run_dir);
    create_app_directories(paths);

    QtUiKit kit;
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
        if (argc == 4)
            list.add_row(DownloadKind::Music, argv[2], "", paths.music_dir, "", argv[3], "");
        bool restored = false;
        journal.load([&list, &restored](std::vector<DownloadRecord> records) {
            list.restore(std::move(records), true);
            restored = true;
        });
        QTimer watch;
        watch.callOnTimeout([&] {
            const std::vector<DownloadRecord> records = list.records();
            for (const DownloadRecord& record : records) {
                if (record.phase == DownloadPhase::Failed) {
                    std::cout << "failed " << record.failure << std::endl;
                    result = 1;
                    application.quit();
                    return;
                }
                if (record.first_handle >= 0)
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
