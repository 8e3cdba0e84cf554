#pragma once

#include "platform/entry_points.h"

#include <cstdint>
#include <string>
#include <vector>

// One download as the program describes it to the engine.
struct TaskRequest
{
    std::string url;
    // Addresses of the same file, tried in order when `url` fails or is refused.
    std::vector<std::string> backup_urls{};
    // Referring page sent with the request; empty for none.
    std::string referer;
    // Cookie header value; empty for none.
    std::string cookies;
    // Name of the file to create, with extension.
    std::string file_name;
    // Folder to create it in, ending with "/".
    std::string save_dir;
    // Download from the given address only.
    bool origin_only = false;
    // The engine must not rename the file on its own.
    bool no_auto_rename = false;
    // Continue an interrupted download.
    bool resume = false;
};

// The engine's report on one task, decoded from its task-information record.
struct TaskStatus
{
    std::int32_t state = 0;
    std::int32_t fail_code = 0;
    std::string file_name;
    // The length the server announced: 0 until it is known, then kept through pauses and retries.
    std::int64_t total_bytes = 0;
    // Bytes of the file on disk, counted as they arrive; never taken back while the file holds
    // them.
    std::int64_t done_bytes = 0;
    // Fraction done, 0.0 to 1.0; exactly 1.0 only for a complete task.
    float progress = 0.0f;
    std::int32_t sources_total = 0;
    std::int32_t sources_used = 0;
    std::int64_t shared_p2p = 0;
    std::int64_t shared_origin = 0;
    std::int64_t shared_mirror = 0;
    // Bytes per second.
    std::int32_t speed = 0;
    std::int32_t speed_mirror = 0;
    std::int32_t speed_p2p = 0;
    bool origin_usable = false;

    bool operator==(const TaskStatus&) const = default;
};

// The program's gateway to the download-engine library. The library is loaded by path on the
// first call and each entry point is looked up on its first use; when either is missing, every
// call fails as an engine that did not start (init false, handles -1, empty statuses). Task
// handles are the engine's 32-bit values; below 1 means no task.
class DownloadEngine
{
public:
    // The library "libxldl.so" of the run directory.
    DownloadEngine();
    explicit DownloadEngine(std::string library_path);
    // Leaves the library loaded: its engine thread may still run until the process ends.
    ~DownloadEngine() = default;
    DownloadEngine(const DownloadEngine&) = delete;
    DownloadEngine& operator=(const DownloadEngine&) = delete;

    // Starts the engine; true when it runs.
    bool init();
    bool uninit();
    // Creates a stopped task from a task-parameter record (see build_param); -1 for a record of
    // the wrong size.
    int create_task(const std::string& param);
    // The engine's task-parameter record for the request; empty, which create_task refuses, when
    // the address is not http or https, the file name is not a plain name (see
    // xl_request_rules.h), or a text is too long for its field (an address of more than 2083
    // UTF-16 units, cookies of more than 4095, a file name or folder of more than 259). Backup
    // addresses go in while they fit (4093 units, one unit between two), in order; those that
    // are not http or https, or come after the room is full, are left out.
    static std::string build_param(const TaskRequest& request);
    // Creates a task for an address; starts it when asked.
    int create_task_by_url(const std::string& url, const std::string& save_dir,
                           const std::string& file_name, bool resume = true,
                           bool start_at_once = false);
    bool start_task(int handle);
    // Kilobytes per second; 0 for no limit.
    void set_speed_limit(int limit);
    void set_upload_speed_limit(int tcp_limit, int other_limit);
    // Issues the forced stop and then the plain stop; the result is the forced one's when
    // `force` is set, else the plain one's.
    bool stop_task(int handle, bool force = false);
    bool delete_task(int handle);
    // The task's current status; all zero when the engine cannot be reached.
    TaskStatus query_task(int handle);
    static std::string state_text(const TaskStatus& status);
    static std::string fail_text(const TaskStatus& status);
    // Removes the partly written file of an unfinished download and the engine's own file for it.
    bool delete_temp_file(const std::string& file_name, const std::string& save_dir);
    void set_user_agent(const std::string& user_agent);
    // Trusts the CA certificates of a PEM file besides the system's (servers are still
    // verified), from the next init on; an empty path trusts the system's alone. False when the
    // file holds no certificate or the library cannot be reached.
    bool set_ca_file(const std::string& path);
    // The address inside a "thunder://" link, without spaces; empty when it is not one.
    std::string parse_private_url(const std::string& link);
    // Downloads the address at once to the file path (its folder, else the current one).
    bool create_task_by_thunder(const std::string& url, const std::string& file_path = "",
                                const std::string& referer = "", const std::string& charset = "",
                                const std::string& cookies = "");
    // A byte count with its unit in steps of 1024: "0 Byte", "1.5 KB", "1024 KB", "1 MB".
    static std::string format_size(std::int64_t bytes);

private:
    enum Entry {
        xl_init,
        xl_uninit,
        xl_create_task,
        xl_start_task,
        xl_stop_task,
        xl_force_stop_task,
        xl_delete_task,
        xl_query_task_info,
        xl_set_speed_limit,
        xl_set_upload_speed_limit,
        xl_del_temp_file,
        xl_set_user_agent,
        xl_create_task_by_url,
        xl_parse_private_url,
        xl_create_task_by_thunder,
        xl_set_ca_file,
        entry_count,
    };

    // The entry point as the given function type, or null.
    template <typename Function> Function entry(Entry which)
    {
        return reinterpret_cast<Function>(entry_points_.resolve(which));
    }

    EntryPoints entry_points_;
};
