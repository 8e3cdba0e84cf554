#include "task_options.h"

const char* const default_user_agent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/88.0.4324.150 Safari/537.36";

namespace {

// How long a download with backup addresses waits on a silent host before it tries again.
constexpr const char* backup_wait_seconds = "10";

// Ranges of one file fetched at once; files smaller than two ranges use fewer connections.
constexpr const char* connections_per_file = "4";

// aria2 writes into the folder it is given; a trailing "/" is harmless but dropped for clarity.
std::string folder_of(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

aria2::KeyVals session_options()
{
    return {
        {"quiet", "true"},
        {"no-conf", "true"},
        {"summary-interval", "0"},
        {"file-allocation", "none"},
        // Without a write cache the bytes counted are the bytes on disk, and a paused or
        // interrupted download keeps all it received.
        {"disk-cache", "0"},
        // The control file a download resumes from is saved every second, so a program killed
        // mid-way goes on from at most a second before, not from the start.
        {"auto-save-interval", "1"},
        {"check-certificate", "true"},
        // A download is the file at its address: no torrent, metalink or peer traffic.
        {"follow-torrent", "false"},
        {"follow-metalink", "false"},
        {"enable-dht", "false"},
        {"enable-dht6", "false"},
        {"enable-peer-exchange", "false"},
        {"bt-enable-lpd", "false"},
        // aria2 follows a redirect to any scheme it knows; FTP and SFTP requests go to this proxy,
        // which no connection can reach (port 0), so only http and https are ever fetched.
        {"ftp-proxy", "http://127.0.0.1:0"},
    };
}

aria2::KeyVals task_options(const TaskParams& params)
{
    aria2::KeyVals options = {
        {"dir", folder_of(params.save_dir)},
        {"user-agent", params.user_agent},
        // A download resumes only from aria2's control file: "continue" would take any file of
        // the same name for the start of this one.
        {"continue", "false"},
        {"remove-control-file", params.resume ? "false" : "true"},
        {"auto-file-renaming", params.no_auto_rename ? "false" : "true"},
        {"split", connections_per_file},
        {"max-connection-per-server", connections_per_file},
        {"min-split-size", std::to_string(min_range_bytes)},
    };
    if (!params.backup_urls.empty()) {
        // The addresses are tried in the order given: a site lists its own hosts first. One that
        // refuses or finds nothing (403, 404) is left at once; one that never answers is left
        // after a second silence, so a backup takes over within half a minute.
        options.emplace_back("uri-selector", "inorder");
        options.emplace_back("connect-timeout", backup_wait_seconds);
        options.emplace_back("timeout", backup_wait_seconds);
        options.emplace_back("max-tries", "2");
    }
    if (!params.file_name.empty())
        options.emplace_back("out", params.file_name);
    if (!params.referer.empty())
        options.emplace_back("referer", params.referer);
    if (!params.cookies.empty())
        options.emplace_back("header", "Cookie: " + params.cookies);
    return options;
}
