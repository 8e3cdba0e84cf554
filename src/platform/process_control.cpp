#include "platform/process_control.h"

#include "platform/child_process.h"

#include <algorithm>
#include <cctype>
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

bool same_name(std::string a, std::string b)
{
    const auto lower = [](std::string& text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(a);
    lower(b);
    return a == b;
}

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

bool process_is_named(const fs::path& entry, const std::string& name)
{
    std::error_code error;
    std::string exe = fs::read_symlink(entry / "exe", error).filename().string();
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.ends_with(deleted))
        exe.resize(exe.size() - deleted.size());
    if (!exe.empty() && same_name(exe, name))
        return true;
    // A script runs under its interpreter's executable but carries its own command name.
    std::ifstream comm(entry / "comm");
    std::string command;
    std::getline(comm, command);
    return same_name(command, name);
}

std::vector<pid_t> running_processes_named(const std::string& name)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (id.empty() || !std::all_of(id.begin(), id.end(), digit))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(id));
        if (pid != ::getpid() && !has_ended(pid) && process_is_named(entry.path(), name))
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

void end_processes_named(const std::string& name)
{
    const auto pids = running_processes_named(name);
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
