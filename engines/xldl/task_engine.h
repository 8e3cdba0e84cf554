#pragma once

#include "peer_check.h"
#include "task_params.h"
#include "task_view.h"

#include <aria2/aria2.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

class Aria2Session;

// The engine behind the XL_* entry points: one aria2 session served by one thread of its own.
// Calls from any thread only record what is wanted of a task and wake the engine thread, which
// alone talks to aria2 and keeps the view of every task that status queries read at once.
class TaskEngine
{
public:
    TaskEngine() = default;
    // Stops the engine thread, so that a process may end without calling stop().
    ~TaskEngine();
    TaskEngine(const TaskEngine&) = delete;
    TaskEngine& operator=(const TaskEngine&) = delete;

    // Starts the engine thread; true when the session runs (already running included).
    bool start();
    // Ends every download, the session and the thread and forgets every task; false when the
    // engine was not running.
    bool stop();

    // A new stopped task: its handle, or -1 when the engine is not running.
    std::int32_t create_task(TaskParams params);
    // Starts or resumes a task; a failed task starts over from what is on disk. False for an
    // unknown handle.
    bool start_task(std::int32_t handle);
    // Pauses a task; the bytes written so far are kept for a later start.
    bool stop_task(std::int32_t handle, bool force);
    // Forgets the task and ends its transfer; its files stay where they are.
    bool delete_task(std::int32_t handle);
    // Removes an unfinished download's file and the engine's files for it, once no download of
    // a deleted task writes to it any more; false when nothing was removed or a task still
    // downloads into it.
    bool delete_temp_file(const std::filesystem::path& file);
    // Fills a zeroed task-information record. An unknown handle gives the error state with the
    // failure code for an invalid task and false.
    bool query_task(std::int32_t handle, std::uint8_t* record) const;

    // Sets one of aria2's global options (speed limits), now and for later sessions.
    void set_global_option(const std::string& name, const std::string& value);
    // Extra CA certificates (PEM text) trusted besides the system's from the next start on;
    // empty text trusts the system's alone.
    void set_extra_ca(std::string pem);
    // The user agent of tasks created from now on; empty text restores the default.
    void set_user_agent(const std::string& user_agent);

private:
    struct AddTask
    {
        std::int32_t handle;
        TaskParams params;
    };
    struct RemoveTask
    {
        std::int32_t handle;
    };
    struct SetOption
    {
        std::string name;
        std::string value;
    };
    struct DeleteFiles
    {
        std::filesystem::path file;
        std::shared_ptr<std::promise<bool>> done;
    };
    using Command = std::variant<AddTask, RemoveTask, SetOption, DeleteFiles>;
    // A download of a deleted task that aria2 is still ending: it may write its files until then.
    struct Retiring
    {
        aria2::A2Gid gid;
        std::filesystem::path file;
    };

    // What the caller wants of a task, as the engine thread last read it.
    struct Intent
    {
        bool running = false;
        bool force = false;
        bool restart = false;
    };

    // The engine thread's own record of a task.
    struct Download
    {
        TaskParams params;
        aria2::A2Gid gid = 0;
        // Unpaused in aria2.
        bool running = false;
        // The target is this download's file, not a finished one it must leave alone.
        bool owns_file = false;
        // The length of the file whose bytes were on disk when the download was added; 0 for a
        // download that started clean.
        std::int64_t resumed_length = 0;
        TaskProgress progress;
        // The look at the host of a download that failed before it answered.
        std::future<PeerCheck> check;
    };
    using Downloads = std::map<std::int32_t, Download>;

    // The engine thread's downloads and the work that waits on aria2.
    struct Work
    {
        // The CA file aria2 verifies hosts with; empty for the system's.
        std::string ca_file;
        Downloads downloads;
        std::vector<Retiring> retiring;
        std::vector<DeleteFiles> deletions;
        // Looks at hosts for deleted tasks, left to end on their own.
        std::vector<std::future<PeerCheck>> abandoned_checks;
    };

    void serve(Aria2Session& session, const std::string& ca_file);
    // Waits until there is work; false when the engine is to stop.
    bool take_work(bool busy, std::deque<Command>& commands,
                   std::map<std::int32_t, Intent>& intents);
    bool apply(Aria2Session& session, Work& work, std::deque<Command>& commands);
    // Brings aria2 in line with what the caller wants; returns whether aria2 was changed and
    // sets `unsettled` when a change has to wait for aria2.
    bool reconcile(Aria2Session& session, Downloads& downloads,
                   std::map<std::int32_t, Intent>& intents, bool& unsettled);
    // Reads every unfinished download from aria2 and publishes the readings; returns whether
    // aria2 has work to do.
    bool refresh(Aria2Session& session, Work& work);
    // Reads a download from aria2; a failure aria2 cannot explain starts a look at its host.
    static void read_download(Aria2Session& session, Download& download,
                              const std::string& ca_file);
    // Fails a download with what the look at its host found, once the look has ended.
    static void take_check(Download& download);
    // Forgets retired downloads that aria2 has ended and carries out the file deletions they no
    // longer hold up; returns whether some still wait.
    static bool settle(Aria2Session& session, Work& work);
    void post(Command command);

    std::mutex life_mutex_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
    bool stopping_ = false;
    bool changed_ = false;
    std::deque<Command> commands_;
    std::map<std::int32_t, TaskView> views_;
    std::int32_t next_handle_ = 1;
    std::string user_agent_;
    std::string extra_ca_;
    aria2::KeyVals global_options_;
};
