/*
 * Runs one aria2 session on a thread of its own and keeps the caller-visible task views in step
 * with it. The public methods lock mutex_, edit views_ or queue commands_, set changed_ and notify
 * wake_. The thread's serve loop then takes the queued commands and a snapshot of intents, applies
 * the commands, settles retiring downloads and pending file deletions, reconciles pause state,
 * runs aria2 one step and publishes fresh readings into views_. life_mutex_ serialises start and
 * stop, while mutex_ guards everything the two sides share.
 */
#include "task_engine.h"

#include "aria2_session.h"
#include "broken_pipes.h"
#include "disk_count.h"
#include "partial_files.h"
#include "task_options.h"
#include "trust_bundle.h"
#include "xl/xl_records.h"
#include "xl/xl_text.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// How often transfer figures are read from aria2 while it works; state changes are read at once.
constexpr auto refresh_period = std::chrono::milliseconds(100);
// How long a look at a host that never answered a download may take; past it, the host counts as
// unreachable.
constexpr auto check_limit = std::chrono::seconds(5);

// A failed task started again: it keeps its counts, since its file stays to be continued.
TaskProgress starting_again(const TaskProgress& failed)
{
    // Phase and failure code fall back to their defaults, so a restarted task no longer reads as
    // failed.
    TaskProgress progress;
    progress.total_bytes = failed.total_bytes;
    progress.done_bytes = failed.done_bytes;
    return progress;
}

} // namespace

TaskEngine::~TaskEngine()
{
    stop();
}

bool TaskEngine::start()
{
    const std::lock_guard life(life_mutex_);
    // A second start leaves the running thread alone and reports success.
    if (thread_.joinable())
        return true;
    ignore_broken_pipes();
    aria2::KeyVals options;
    std::string extra_ca;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = false;
        // The thread works on a snapshot, so options and CA text changed later while stopped take
        // effect at the next start.
        options = global_options_;
        extra_ca = extra_ca_;
    }
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    thread_ = std::thread([this, options, extra_ca, opened = std::move(opened)]() mutable {
        // aria2 may read the bundle whenever it connects, so it stays for the session's life.
        std::optional<TrustBundle> trust;
        if (!extra_ca.empty()) {
            trust.emplace(extra_ca);
            options.emplace_back("ca-certificate", trust->path());
        }
        Aria2Session session;
        // A bundle that could not produce a file path counts as a failed start, and the session is
        // then never opened.
        const bool ready = (!trust || !trust->path().empty()) && session.open(options);
        opened.set_value(ready);
        if (!ready)
            return;
        serve(session, trust ? trust->path() : std::string());
        session.close();
    });
    // Blocks until the thread reports; on failure that thread has already returned, so the join
    // ends promptly.
    if (!result.get()) {
        thread_.join();
        return false;
    }
    const std::lock_guard lock(mutex_);
    // running_ turns true only once the session is open, so create_task refuses with -1 until
    // then.
    running_ = true;
    return true;
}

bool TaskEngine::stop()
{
    const std::lock_guard life(life_mutex_);
    if (!thread_.joinable())
        return false;
    {
        const std::lock_guard lock(mutex_);
        // stopping_ makes take_work return false, ending serve; running_ is cleared in the same
        // step so later calls take their not-running paths.
        stopping_ = true;
        running_ = false;
    }
    wake_.notify_all();
    thread_.join();
    const std::lock_guard lock(mutex_);
    // next_handle_ is not reset, so handles from before a stop stay unknown afterwards.
    commands_.clear();
    views_.clear();
    return true;
}

std::int32_t TaskEngine::create_task(TaskParams params)
{
    std::int32_t handle = 0;
    {
        const std::lock_guard lock(mutex_);
        if (!running_)
            return -1;
        // Handles start at 1 and only grow; -1 is left free to signal refusal.
        handle = next_handle_++;
        // The view exists before the engine thread adds the download, so query_task answers at
        // once with default progress.
        views_[handle].file_name = params.file_name;
        params.user_agent = user_agent_.empty() ? default_user_agent : user_agent_;
        commands_.push_back(AddTask{handle, std::move(params)});
        changed_ = true;
    }
    wake_.notify_all();
    return handle;
}

bool TaskEngine::start_task(std::int32_t handle)
{
    {
        const std::lock_guard lock(mutex_);
        const auto found = views_.find(handle);
        if (found == views_.end())
            return false;
        TaskView& view = found->second;
        // The restart flag travels through take_work to reconcile, which adds a fresh aria2
        // download for the task.
        if (view.progress.phase == TaskPhase::failed) {
            view.progress = starting_again(view.progress);
            view.restart = true;
        }
        view.want_running = true;
        changed_ = true;
    }
    wake_.notify_all();
    return true;
}

bool TaskEngine::stop_task(std::int32_t handle, bool force)
{
    {
        const std::lock_guard lock(mutex_);
        const auto found = views_.find(handle);
        if (found == views_.end())
            return false;
        found->second.want_running = false;
        found->second.force_stop = force;
        changed_ = true;
    }
    wake_.notify_all();
    return true;
}

bool TaskEngine::delete_task(std::int32_t handle)
{
    {
        const std::lock_guard lock(mutex_);
        // The view goes at once, so queries fail immediately, while the engine thread ends the
        // download on its own pass.
        if (views_.erase(handle) == 0)
            return false;
        commands_.push_back(RemoveTask{handle});
        changed_ = true;
    }
    wake_.notify_all();
    return true;
}

bool TaskEngine::delete_temp_file(const std::filesystem::path& file)
{
    // The promise is shared so that the queued command can be moved between containers and still
    // answer this caller.
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> removed = done->get_future();
    {
        const std::lock_guard lock(mutex_);
        if (!running_)
            return partial_files::remove_unfinished(file);
        commands_.push_back(DeleteFiles{file, done});
        changed_ = true;
    }
    wake_.notify_all();
    return removed.get();
}

bool TaskEngine::query_task(std::int32_t handle, std::uint8_t* record) const
{
    const std::lock_guard lock(mutex_);
    const auto found = views_.find(handle);
    if (found == views_.end()) {
        xl::write_int32(record, xl::info::state, xl::state_error);
        xl::write_int32(record, xl::info::fail_code, xl::fail_bad_task);
        return false;
    }
    write_task_info(found->second, record);
    return true;
}

void TaskEngine::set_global_option(const std::string& name, const std::string& value)
{
    {
        const std::lock_guard lock(mutex_);
        // Replacing any earlier value of the same name keeps a single entry, so the next start
        // uses the latest value.
        std::erase_if(global_options_, [&](const auto& option) { return option.first == name; });
        global_options_.emplace_back(name, value);
        if (!running_)
            return;
        commands_.push_back(SetOption{name, value});
        changed_ = true;
    }
    wake_.notify_all();
}

void TaskEngine::set_extra_ca(std::string pem)
{
    const std::lock_guard lock(mutex_);
    extra_ca_ = std::move(pem);
}

void TaskEngine::set_user_agent(const std::string& user_agent)
{
    const std::lock_guard lock(mutex_);
    user_agent_ = user_agent;
}

void TaskEngine::serve(Aria2Session& session, const std::string& ca_file)
{
    Work work;
    work.ca_file = ca_file;
    Downloads& downloads = work.downloads;
    std::map<std::int32_t, Intent> intents;
    std::deque<Command> commands;
    bool busy = false;
    auto last_refresh = std::chrono::steady_clock::now();
    // Each pass takes work, applies commands, settles retirements, then reconciles; aria2 runs a
    // step only while busy or after a change, and readings are refreshed on a change, an aria2
    // event, or once refresh_period has passed.
    while (take_work(busy, commands, intents)) {
        const bool applied = apply(session, work, commands);
        bool unsettled = settle(session, work);
        const bool reconciled = reconcile(session, downloads, intents, unsettled);
        bool due = applied || reconciled;
        if (due)
            session.nudge();
        if (busy || due) {
            session.run_once();
            due = due || session.take_events() ||
                  std::chrono::steady_clock::now() - last_refresh >= refresh_period;
        }
        if (due) {
            busy = refresh(session, work);
            last_refresh = std::chrono::steady_clock::now();
        }
        // A start that waits for a pause to finish is tried again on the next pass.
        busy = busy || unsettled;
    }
    // Files that aria2 may still write are left as they are.
    for (DeleteFiles& deletion : work.deletions)
        deletion.done->set_value(false);
}

bool TaskEngine::take_work(bool busy, std::deque<Command>& commands,
                           std::map<std::int32_t, Intent>& intents)
{
    std::unique_lock lock(mutex_);
    // Waiting is skipped while busy; with nothing changed, the previous intents are kept, so
    // reconcile retries an unpause that aria2 refused.
    wake_.wait(lock, [&] { return busy || changed_ || stopping_; });
    if (stopping_)
        return false;
    if (!changed_)
        return true;
    changed_ = false;
    // apply left the local deque empty, so the swap also empties commands_.
    commands.swap(commands_);
    intents.clear();
    for (auto& [handle, view] : views_) {
        // The view's flag is cleared here, so one start_task gives at most one restart.
        intents[handle] = {view.want_running, view.force_stop, view.restart};
        view.restart = false;
    }
    return true;
}

bool TaskEngine::apply(Aria2Session& session, Work& work, std::deque<Command>& commands)
{
    Downloads& downloads = work.downloads;
    const bool any = !commands.empty();
    for (Command& command : commands) {
        if (auto* add = std::get_if<AddTask>(&command)) {
            Download& download = downloads[add->handle];
            download.params = std::move(add->params);
            download.owns_file = partial_files::claim(download.params);
            download.resumed_length =
                download.owns_file ? partial_files::recorded_length(download.params) : 0;
            // A new task's download is added paused, as reconcile's add with !intent.running
            // shows.
            download.gid = session.add(download.params, true);
            // A gid of 0 means aria2 refused the address.
            if (download.gid == 0)
                download.progress = {TaskPhase::failed, xl::fail_bad_address};
        } else if (auto* remove = std::get_if<RemoveTask>(&command)) {
            const auto found = downloads.find(remove->handle);
            if (found == downloads.end())
                continue;
            // Only a live download is removed and listed as retiring, so deletions of its file
            // wait until aria2 reports it ended.
            if (!found->second.progress.ended() && found->second.gid != 0) {
                session.remove(found->second.gid);
                work.retiring.push_back(
                    {found->second.gid, partial_files::target_of(found->second.params)});
            }
            // A future from std::async blocks in its destructor until the task ends, so a pending
            // check is set aside instead of destroyed here.
            if (found->second.check.valid())
                work.abandoned_checks.push_back(std::move(found->second.check));
            downloads.erase(found);
        } else if (auto* option = std::get_if<SetOption>(&command)) {
            session.set_option(option->name, option->value);
        } else if (auto* deletion = std::get_if<DeleteFiles>(&command)) {
            work.deletions.push_back(std::move(*deletion));
        }
    }
    commands.clear();
    return any;
}

bool TaskEngine::reconcile(Aria2Session& session, Downloads& downloads,
                           std::map<std::int32_t, Intent>& intents, bool& unsettled)
{
    bool acted = false;
    for (auto& [handle, download] : downloads) {
        const auto found = intents.find(handle);
        if (found == intents.end())
            continue;
        Intent& intent = found->second;
        // A restart flag on a task that is not failed is dropped.
        const bool restart = intent.restart && download.progress.phase == TaskPhase::failed;
        intent.restart = false;
        if (restart) {
            // aria2 keeps no failed download: a new one continues from the file on disk.
            download.gid = session.add(download.params, !intent.running);
            download.running = intent.running;
            download.progress = download.gid == 0
                                    ? TaskProgress{TaskPhase::failed, xl::fail_bad_address}
                                    : starting_again(download.progress);
            acted = true;
            continue;
        }
        // Finished downloads, and those already in the wanted state, are left alone.
        if (download.progress.finished() || intent.running == download.running)
            continue;
        if (intent.running) {
            // A download still being paused cannot be unpaused yet; the next pass tries again.
            download.running = session.unpause(download.gid);
            acted = acted || download.running;
            unsettled = unsettled || !download.running;
        } else {
            session.pause(download.gid, intent.force);
            download.running = false;
            acted = true;
        }
    }
    return acted;
}

bool TaskEngine::refresh(Aria2Session& session, Work& work)
{
    bool busy = session.has_active_downloads();
    std::vector<std::pair<std::int32_t, TaskProgress>> readings;
    readings.reserve(work.downloads.size());
    for (auto& [handle, download] : work.downloads) {
        // While a look at the host is pending, aria2 is not read for that download.
        if (download.check.valid())
            take_check(download);
        else if (download.gid != 0 && !download.progress.finished())
            read_download(session, download, work.ca_file);
        busy = busy || download.progress.phase == TaskPhase::waiting ||
               download.progress.phase == TaskPhase::checking;
        readings.emplace_back(handle, download.progress);
    }
    // Readings are gathered without the lock and published together, so aria2 calls never hold
    // mutex_.
    const std::lock_guard lock(mutex_);
    for (const auto& [handle, progress] : readings) {
        const auto found = views_.find(handle);
        // A restart asked for after this reading was taken is not undone by it.
        if (found != views_.end() && !found->second.restart)
            found->second.progress = progress;
    }
    return busy;
}

void TaskEngine::read_download(Aria2Session& session, Download& download,
                               const std::string& ca_file)
{
    // A gid aria2 no longer knows reads as failed with the cancelled code.
    const auto reading = session.progress(download.gid);
    const std::int64_t on_disk =
        download.owns_file ? partial_files::size_on_disk(download.params) : 0;
    download.progress = counted_from_disk(
        download.progress, reading ? *reading : TaskProgress{TaskPhase::failed, xl::fail_cancelled},
        on_disk);
    if (download.progress.phase == TaskPhase::complete)
        partial_files::release(download.params);
    if (download.progress.phase != TaskPhase::checking)
        return;
    try {
        const PeerProbe probe{download.params.referer, download.params.cookies,
                              download.params.user_agent, download.resumed_length};
        // std::async with launch::async throws std::system_error when no thread can be started.
        download.check = std::async(std::launch::async, check_peer, download.params.url, ca_file,
                                    check_limit, probe);
    } catch (const std::system_error&) {
        // No thread to look with: the failure keeps the reason aria2's code alone gives.
        download.progress.phase = TaskPhase::failed;
        download.progress.fail_code = fail_code_for(PeerCheck::unreachable);
    }
}

void TaskEngine::take_check(Download& download)
{
    // Polled without waiting, so the engine thread never blocks on the look.
    if (download.check.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    download.progress.phase = TaskPhase::failed;
    // get() empties the future, so each check's result is taken only once.
    download.progress.fail_code = fail_code_for(download.check.get());
}

bool TaskEngine::settle(Aria2Session& session, Work& work)
{
    std::erase_if(work.retiring, [&](const Retiring& retiring) {
        const auto progress = session.progress(retiring.gid);
        // A retiring entry is dropped once aria2 forgets its gid or reports it ended.
        return !progress || progress->ended();
    });
    std::erase_if(work.abandoned_checks, [](const std::future<PeerCheck>& check) {
        // Only finished checks are dropped, so destroying their futures cannot block.
        return check.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    const auto writing = [&](const std::filesystem::path& file) {
        for (const auto& [handle, download] : work.downloads)
            if (!download.progress.ended() && partial_files::target_of(download.params) == file)
                return true;
        return false;
    };
    const auto ending = [&](const std::filesystem::path& file) {
        return std::any_of(work.retiring.begin(), work.retiring.end(),
                           [&](const Retiring& retiring) { return retiring.file == file; });
    };
    std::erase_if(work.deletions, [&](DeleteFiles& deletion) {
        // Behind a retiring download the request waits; otherwise it is answered now, false while
        // a live download still writes the file.
        if (ending(deletion.file))
            return false;
        deletion.done->set_value(!writing(deletion.file) &&
                                 partial_files::remove_unfinished(deletion.file));
        return true;
    });
    // True keeps serve busy, so the pending entries are looked at again next pass.
    return !work.retiring.empty() || !work.deletions.empty();
}
