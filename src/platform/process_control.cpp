#include "platform/process_control.h"

#include "platform/child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;

// The one-letter state of /proc/<pid>/stat, or 0 when the process no longer exists.
char process_state(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // The command name in parentheses may itself hold blanks and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return 0;
    return line[close + 2];
}

// A zombie has already ended; only its parent's wait is missing.
bool has_ended(pid_t pid)
{
    const char state = process_state(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// The file a process runs, as the kernel names it; a file replaced or removed since it started
// keeps its path with " (deleted)" after it.
fs::path executable_of(const fs::path& entry)
{
    std::error_code error;
    std::string exe = fs::read_symlink(entry / "exe", error).string();
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.ends_with(deleted))
        exe.resize(exe.size() - deleted.size());
    return exe;
}

std::vector<pid_t> running_processes_of(const fs::path& executable)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (id.empty() || !std::all_of(id.begin(), id.end(), digit))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(id));
        if (pid != ::getpid() && !has_ended(pid) && executable_of(entry.path()) == executable)
            found.push_back(pid);
    }
    return found;
}

// Waits until every process has ended or the time is up; true when all have ended.
bool wait_for_end(const std::vector<pid_t>& pids, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (std::all_of(pids.begin(), pids.end(), has_ended))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

} // namespace

void end_processes_running(const std::string& executable)
{
    std::error_code error;
    const fs::path target = fs::weakly_canonical(executable, error);
    if (error || target.empty())
        return;
    const auto pids = running_processes_of(target);
    if (pids.empty())
        return;
    for (const pid_t pid : pids)
        ::kill(pid, SIGTERM);
    if (wait_for_end(pids, 1500ms))
        return;
    for (const pid_t pid : pids) {
        if (!has_ended(pid))
            ::kill(pid, SIGKILL);
    }
    wait_for_end(pids, 1500ms);
}

bool start_detached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& working_dir)
{
    ChildStart start{{program}, working_dir, true};
    start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
    const pid_t child = start_child(start);
    if (child < 0)
        return false;
    // Nobody waits for it, but once it ends it must not stay behind as a zombie. The wait needs
    // no event loop: the program may be on its way out.
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
