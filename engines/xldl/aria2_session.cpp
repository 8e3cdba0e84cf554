#include "aria2_session.h"

#include "task_options.h"
#include "xl/xl_records.h"

#include <mutex>

namespace {

TaskPhase phase_of(aria2::DownloadStatus status)
{
    switch (status) {
    case aria2::DOWNLOAD_ACTIVE:
        return TaskPhase::active;
    case aria2::DOWNLOAD_WAITING:
        return TaskPhase::waiting;
    case aria2::DOWNLOAD_PAUSED:
        return TaskPhase::paused;
    case aria2::DOWNLOAD_COMPLETE:
        return TaskPhase::complete;
    case aria2::DOWNLOAD_ERROR:
    case aria2::DOWNLOAD_REMOVED:
        break;
    }
    return TaskPhase::failed;
}

} // namespace

bool Aria2Session::open(const aria2::KeyVals& extra_options)
{
    // aria2's global state is set up once per process and lives until the process ends.
    static std::once_flag library_ready;
    std::call_once(library_ready, [] { aria2::libraryInit(); });

    aria2::SessionConfig config;
    config.keepRunning = true;
    config.useSignalHandler = false;
    config.downloadEventCallback = &Aria2Session::on_event;
    config.userData = this;
    aria2::KeyVals options = session_options();
    options.insert(options.end(), extra_options.begin(), extra_options.end());
    session_ = aria2::sessionNew(options, config);
    if (!session_)
        return false;
    // aria2 shortens its next wait only when a download is paused or removed; unpausing and
    // pausing again this idle download (with no run in between) does that without side effects.
    aria2::addUri(session_, &wake_gid_, {"http://127.0.0.1/"}, {});
    aria2::pauseDownload(session_, wake_gid_);
    return true;
}

void Aria2Session::close()
{
    if (!session_)
        return;
    aria2::shutdown(session_, true);
    while (aria2::run(session_, aria2::RUN_ONCE) == 1) {
    }
    aria2::sessionFinal(session_);
    session_ = nullptr;
}

aria2::A2Gid Aria2Session::add(const TaskParams& params, bool paused)
{
    aria2::A2Gid gid = 0;
    std::vector<std::string> addresses{params.url};
    addresses.insert(addresses.end(), params.backup_urls.begin(), params.backup_urls.end());
    if (aria2::addUri(session_, &gid, addresses, task_options(params)) != 0)
        return 0;
    // aria2's own "pause" option works only with its RPC server; a new download still waits in
    // the queue until the next run, so pausing it now keeps it from ever starting.
    if (paused)
        aria2::pauseDownload(session_, gid);
    return gid;
}

bool Aria2Session::pause(aria2::A2Gid gid, bool force)
{
    return aria2::pauseDownload(session_, gid, force) == 0;
}

bool Aria2Session::unpause(aria2::A2Gid gid)
{
    return aria2::unpauseDownload(session_, gid) == 0;
}

void Aria2Session::remove(aria2::A2Gid gid)
{
    aria2::removeDownload(session_, gid, true);
}

void Aria2Session::set_option(const std::string& name, const std::string& value)
{
    aria2::changeGlobalOption(session_, {{name, value}});
}

std::optional<TaskProgress> Aria2Session::progress(aria2::A2Gid gid)
{
    aria2::DownloadHandle* handle = aria2::getDownloadHandle(session_, gid);
    if (!handle)
        return std::nullopt;
    TaskProgress progress;
    const aria2::DownloadStatus status = handle->getStatus();
    progress.phase = phase_of(status);
    if (status == aria2::DOWNLOAD_REMOVED)
        progress.fail_code = xl::fail_cancelled;
    progress.total_bytes = handle->getTotalLength();
    if (status == aria2::DOWNLOAD_ERROR) {
        const auto fail_code = fail_code_for(handle->getErrorCode(), progress.total_bytes > 0);
        if (fail_code)
            progress.fail_code = *fail_code;
        else
            progress.phase = TaskPhase::checking;
    }
    progress.done_bytes = handle->getCompletedLength();
    // aria2 keeps the last speed of a download that no longer transfers.
    progress.speed = status == aria2::DOWNLOAD_ACTIVE ? handle->getDownloadSpeed() : 0;
    progress.connections = handle->getConnections();
    aria2::deleteDownloadHandle(handle);
    return progress;
}

bool Aria2Session::has_active_downloads()
{
    return aria2::getGlobalStat(session_).numActive > 0;
}

void Aria2Session::run_once()
{
    aria2::run(session_, aria2::RUN_ONCE);
}

void Aria2Session::nudge()
{
    aria2::unpauseDownload(session_, wake_gid_);
    aria2::pauseDownload(session_, wake_gid_);
}

bool Aria2Session::take_events()
{
    const bool any = events_;
    events_ = false;
    return any;
}

int Aria2Session::on_event(aria2::Session*, aria2::DownloadEvent, aria2::A2Gid, void* user_data)
{
    static_cast<Aria2Session*>(user_data)->events_ = true;
    return 0;
}
