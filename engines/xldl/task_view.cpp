#include "task_view.h"

#include "xl/xl_records.h"
#include "xl/xl_text.h"

#include <algorithm>

namespace {

// The highest progress of an unfinished task: far enough below 1.0 that no caller's tolerance
// takes it for complete.
constexpr double max_unfinished_progress = 0.999999;

float progress_of(const TaskProgress& progress)
{
    if (progress.phase == TaskPhase::complete)
        return 1.0f;
    if (progress.total_bytes <= 0)
        return 0.0f;
    const double fraction =
        static_cast<double>(progress.done_bytes) / static_cast<double>(progress.total_bytes);
    return static_cast<float>(std::clamp(fraction, 0.0, max_unfinished_progress));
}

} // namespace

std::int32_t state_of(const TaskView& view)
{
    switch (view.progress.phase) {
    case TaskPhase::complete:
        return xl::state_complete;
    case TaskPhase::failed:
        return xl::state_error;
    case TaskPhase::active:
    case TaskPhase::checking:
    case TaskPhase::waiting:
        if (!view.want_running)
            return xl::state_stopping;
        return view.progress.phase == TaskPhase::waiting ? xl::state_pending
                                                         : xl::state_downloading;
    case TaskPhase::pending:
    case TaskPhase::paused:
        break;
    }
    return view.want_running ? xl::state_pending : xl::state_stopped;
}

std::optional<std::int32_t> fail_code_for(int aria2_error, bool answered)
{
    switch (aria2_error) {
    case 1: // every try failed (refused, reset or cut connections, failed TLS handshakes), or
            // the file's length differs from the one the bytes on disk belong to: a look at the
            // host tells which
        return std::nullopt;
    case 6: // network problem
        if (!answered)
            return std::nullopt;
        return xl::fail_connection_cut;
    case 2: // time-out
    case 5: // too slow
        return xl::fail_timeout;
    case 3: // 404
    case 4: // too many "not found" answers
        return xl::fail_not_found;
    case 22: // an answer other than success, a redirect, 401, 404 or 503 (403 among them)
    case 24: // HTTP authorisation failed
        return xl::fail_request_refused;
    case 20: // bad metalink
    case 21: // FTP command failed
    case 23: // too many redirects
    case 25: // bad bencode
    case 26: // bad torrent
    case 27: // bad magnet link
    case 28: // bad address or option
        return xl::fail_bad_address;
    case 8:  // the server cannot continue a partial file
    case 19: // name resolution failed
    case 29: // server overloaded
        return xl::fail_no_ip;
    case 7: // stopped before it finished
        return xl::fail_cancelled;
    case 9: // disk full
        return xl::fail_disk_full;
    case 17: // file I/O error
        return xl::fail_write_file;
    case 10: // piece length differs from the control file
        return xl::fail_piece_check;
    case 11: // the same file is being downloaded
    case 12: // the same torrent is being downloaded
    case 13: // the file exists
    case 16: // the file could not be created
    case 18: // the folder could not be created
        return xl::fail_create_file;
    case 14:
        return xl::fail_rename;
    case 15: // the existing file could not be opened
        return xl::fail_read_file;
    case 32:
        return xl::fail_file_check;
    default:
        return xl::fail_unknown;
    }
}

std::int32_t fail_code_for(PeerCheck check)
{
    switch (check) {
    case PeerCheck::refused:
        return xl::fail_connection_refused;
    case PeerCheck::untrusted_certificate:
        return xl::fail_untrusted_certificate;
    case PeerCheck::handshake_failed:
        return xl::fail_tls_handshake;
    case PeerCheck::reachable:
        return xl::fail_connection_cut;
    case PeerCheck::length_changed:
        return xl::fail_length_changed;
    case PeerCheck::unreachable:
        break;
    }
    return xl::fail_no_ip;
}

void write_task_info(const TaskView& view, std::uint8_t* record)
{
    namespace i = xl::info;
    const TaskProgress& progress = view.progress;
    const bool complete = progress.phase == TaskPhase::complete;
    const bool failed = progress.phase == TaskPhase::failed;
    const std::int64_t done = complete ? progress.total_bytes : progress.done_bytes;
    xl::write_int32(record, i::state, state_of(view));
    xl::write_int32(record, i::fail_code, failed ? progress.fail_code : 0);
    // Every task's name was accepted from a field of the same width, so it fits.
    xl::write_text_field(record, i::file_name, i::file_name_size, view.file_name);
    xl::write_int64(record, i::total_bytes, progress.total_bytes);
    xl::write_int64(record, i::done_bytes, done);
    xl::write_float32(record, i::progress, progress_of(progress));
    // Every byte comes from the one origin address.
    xl::write_int32(record, i::sources_total, 1);
    xl::write_int32(record, i::sources_used, progress.connections);
    xl::write_int64(record, i::shared_origin, done);
    xl::write_int32(record, i::speed, progress.speed);
    xl::write_int32(record, i::origin_usable, failed ? 0 : 1);
}
