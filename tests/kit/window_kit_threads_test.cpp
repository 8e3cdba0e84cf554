// Calls from worker threads: they run on the user-interface thread and end cleanly at exit.
#include "kit_fixture.h"

#include <QLabel>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

class KitThreads : public KitFixture
{};

TEST_F(KitThreads, AWorkerCallRunsOnTheGuiThreadWhileItPumps)
{
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id handler_thread;
    kit().control("按钮_解析").on_click([&] { handler_thread = std::this_thread::get_id(); });
    kit().column_list("列表框_视频解析").insert_column("ID", 70);

    std::atomic<bool> done = false;
    std::string read_back;
    int row = -1;
    std::thread worker([&] {
        kit().label("标签_状态").set_text("正在加载 50%");
        read_back = kit().label("标签_状态").text();
        row = kit().row_list("列表框_视频解析").insert_row({"P1"});
        kit().control("按钮_解析").set_enabled(false);
        kit().control("按钮_解析").set_enabled(true);
        done = true;
    });
    ASSERT_TRUE(pump_until([&] { return done.load(); }));
    worker.join();

    EXPECT_EQ(read_back, "正在加载 50%");
    EXPECT_EQ(widget<QLabel>("标签_状态")->text(), "正在加载 50%");
    EXPECT_EQ(row, 0);
    click(widget<QWidget>("按钮_解析"));
    EXPECT_EQ(handler_thread, gui);
}

TEST_F(KitThreads, AWorkerWaitingForAClosedKitIsReleased)
{
    std::atomic<bool> calling = false;
    std::string read_back = "unchanged";
    std::thread worker([&] {
        calling = true;
        read_back = kit().label("标签_状态").text(); // waits: the GUI thread is not pumping
        kit().label("标签_状态").set_text("from a worker after the end");
    });
    while (!calling) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    qt_kit().shut_down();
    worker.join();
    EXPECT_EQ(read_back, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(widget<QLabel>("标签_状态")->text(), "初始");
    // The user-interface thread itself still reaches its controls.
    kit().label("标签_状态").set_text("still here");
    EXPECT_EQ(kit().label("标签_状态").text(), "still here");
}

TEST_F(KitThreads, TheEndOfTheEventLoopEndsWorkerCalls)
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    std::thread worker([&] { kit().label("标签_状态").set_text("too late"); });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget<QLabel>("标签_状态")->text(), "初始");
}

TEST_F(KitThreads, WaitPumpingOnAWorkerOnlyWaits)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        kit().wait_pumping(5);
        kit().process_events();
        done = true;
    });
    worker.join();
    EXPECT_TRUE(done);
}

} // namespace
