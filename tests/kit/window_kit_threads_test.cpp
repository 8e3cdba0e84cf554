// Calls from worker threads: they run on the user-interface thread and end cleanly at exit.
#include "kit_fixture.h"

#include <QLabel>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Whether thread `id` of this process sleeps, as one waiting on a semaphore does.
bool thread_sleeps(pid_t id)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(id) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the thread's name, which is in parentheses and may hold anything.
    const auto name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S';
}

// Waits, without handling events, until `done` holds or ten seconds pass; true when it held.
template <typename Condition> bool wait_without_events(Condition done)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::yield();
    }
    return true;
}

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
    std::atomic<pid_t> worker_id = 0;
    std::string read_back = "unchanged";
    std::thread worker([&] {
        worker_id = gettid();
        read_back = kit().label("标签_状态").text(); // waits: the GUI thread is not pumping
        kit().label("标签_状态").set_text("from a worker after the end");
    });
    // The worker is asleep in its call before the kit closes, so the closing must release it.
    EXPECT_TRUE(wait_without_events([&] { return worker_id != 0 && thread_sleeps(worker_id); }));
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
