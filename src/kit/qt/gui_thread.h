#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <type_traits>

class QObject;

// Runs work on the user-interface thread. A call from that thread runs at once; a call from any
// other thread is posted to it and waits until it has run (a blocking queued invocation). The
// user-interface thread itself never waits for another thread, so this cannot deadlock.
//
// post() is the non-blocking form: the work is queued and the caller goes on.
//
// When the application's event loop ends (or the application object goes away, or close() is
// called), the gate closes: calls from other threads then do nothing and return empty values,
// and calls still waiting are released without running, so a worker cannot hang or crash on exit.
class GuiThread
{
public:
    // Must be created on the user-interface thread.
    GuiThread();
    ~GuiThread();
    GuiThread(const GuiThread&) = delete;
    GuiThread& operator=(const GuiThread&) = delete;

    bool on_gui_thread() const { return std::this_thread::get_id() == gui_thread_; }

    template <typename Work> auto call(Work&& work) -> std::invoke_result_t<Work>
    {
        using Result = std::invoke_result_t<Work>;
        if constexpr (std::is_void_v<Result>) {
            if (on_gui_thread()) {
                work();
                return;
            }
            run_blocking([&] { work(); });
        } else {
            if (on_gui_thread()) {
                return work();
            }
            Result result{};
            run_blocking([&] { result = work(); });
            return result;
        }
    }

    // Queues work to run on the user-interface thread when its event loop comes to it, and
    // returns at once (from that thread too). Work posted after the gate closed never runs.
    void post(std::function<void()> work);

    void close();

private:
    // Posts the work unless the gate is closed; `done` (if any) is released once it ran or was
    // discarded. False when the gate was closed.
    bool enqueue(std::function<void()> work, std::binary_semaphore* done);
    void run_blocking(std::function<void()> work);

    std::thread::id gui_thread_;
    std::unique_ptr<QObject> receiver_;
    std::mutex gate_;
    bool closed_ = false;
};
