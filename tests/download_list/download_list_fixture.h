#pragma once

#include "app/main_window.h"
#include "data/file_paths.h"
#include "download/download_list.h"
#include "download/download_task_journal.h"
#include "download/history_list.h"
#include "download/history_store.h"
#include "kit/qt/icon_list.h"
#include "stream_server.h"
#include "support/fake_video_site.h"
#include "support/main_window_test.h"

#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The main window headless with the real window kit and the real download engine library of the
// build (linked into the run directory), its video-site hosts pointing at a fake video site on
// 127.0.0.1 (plain HTTP, so the engine fetches its streams) and a stream server of its own for
// the faults.
class DownloadListTest : public MainWindowTest
{
protected:
    static constexpr const char* download_list = "列表框_下载列表";
    static constexpr const char* history_list = "列表框_历史任务";

    DownloadListTest() { use_site(site_); }

    // Stopping the engine ends every transfer before the servers go away, even when a test ends
    // with downloads still running.
    ~DownloadListTest() override
    {
        if (app_)
            app_->download_engine().uninit();
        app_.reset();
    }

    // Opens the main window, with the engine library in the run directory unless told otherwise.
    Application& open(bool with_engine = true)
    {
        if (with_engine)
            std::filesystem::create_symlink(std::string(TARNEL_RUN_DIR_PATH) + "/libxldl.so",
                                            run_.path() / "libxldl.so");
        Application& app = open_main_window({}, {});
        create_app_directories(app.paths());
        window_ = top_level("Tarnel");
        return app;
    }

    // Quits the program as at its exit, once the task file holds every change, runs `meanwhile`
    // (what happens to the files between two runs) and opens it again on the same folders.
    Application& restart(const std::function<void()>& meanwhile = {})
    {
        EXPECT_TRUE(
            wait_until([this] { return app_->main_window()->download_tasks()->settled(); }, 5000));
        app_->download_engine().uninit();
        app_.reset();
        kit_.reset();
        kit_ = std::make_unique<QtUiKit>(program_window_forms());
        std::filesystem::remove(run_.path() / "libxldl.so");
        if (meanwhile)
            meanwhile();
        return open();
    }

    DownloadList& list() { return *app_->main_window()->download_list(); }
    const AppPaths& paths() { return app_->paths(); }

    int rows() { return kit_->row_list(download_list).row_count(); }
    std::string cell(int row, int cell)
    {
        return kit_->row_list(download_list).cell_text(row, cell);
    }

    // The record of a download row.
    DownloadRecord record(int row) { return list().records().at(static_cast<std::size_t>(row)); }

    // Waits, with the window running, until the download list is empty.
    bool wait_until_list_empty(int timeout_ms = 20000)
    {
        return wait_until([this] { return rows() == 0; }, timeout_ms);
    }

    // Whether button cell 7, 8 or 9 of a download row shows its checked look.
    bool button_checked(int row, int cell)
    {
        return kit_->icon_list(download_list).cell_checked(row, cell);
    }

    // Clicks button cell 7, 8 or 9 of a download row as the user does.
    void click_row_button(int row, int cell)
    {
        auto* list = window_->findChild<IconList*>(QString::fromUtf8(download_list));
        ASSERT_NE(list, nullptr);
        list->doItemsLayout();
        const QPoint at = list->cell_rect(row, cell).center();
        ASSERT_FALSE(list->cell_rect(row, cell).isEmpty());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    }

    // The positions of a row's two progress bars (cells 4 and 5).
    std::vector<int> bars(int row)
    {
        IconListView& list = kit_->icon_list(download_list);
        if (row >= list.row_count())
            return {};
        return {list.cell_value(row, 4), list.cell_value(row, 5)};
    }

    QTimer* monitor() { return window_->findChild<QTimer*>("下载监控时钟"); }

    bool monitor_running() { return monitor() && monitor()->isActive(); }

    // Handles events until the download monitor has handled one more tick, or has stopped.
    void let_the_monitor_tick()
    {
        int ticks = 0;
        QMetaObject::Connection counter;
        if (QTimer* timer = monitor())
            counter = QObject::connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
        EXPECT_TRUE(wait_until([&] { return ticks > 0 || !monitor_running(); }, 10000));
        QObject::disconnect(counter);
    }

    // The history database as a fresh reader sees it.
    std::vector<HistoryEntry> stored_history()
    {
        return HistoryStore((run_.path() / "HistoricalTask.db").string()).entries();
    }

    std::vector<std::string> history_rows()
    {
        std::vector<std::string> names;
        for (int row = 0; row < kit_->row_list(history_list).row_count(); ++row)
            names.push_back(kit_->row_list(history_list).cell_text(row, 0));
        return names;
    }

    // The kinds of the streams of a media file, as ffprobe lists them ("video,audio").
    static std::string stream_kinds(const std::string& file)
    {
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of",
                                "csv=p=0", QString::fromStdString(file)});
        if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
            return "ffprobe failed";
        return probe.readAllStandardOutput().trimmed().replace('\n', ',').toStdString();
    }

    // The playing time of a media file in seconds, as ffprobe reads it; 0 when it cannot.
    static double duration_seconds(const std::string& file)
    {
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                QString::fromStdString(file)});
        if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
            return 0;
        return probe.readAllStandardOutput().trimmed().toDouble();
    }

    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    FakeVideoSite site_;
    StreamServer streams_;
    QWidget* window_ = nullptr;
};
