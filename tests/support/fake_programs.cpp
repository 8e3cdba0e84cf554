#include "support/fake_programs.h"

#include "data/file_paths.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The old PATH is restored on destruction; an unset PATH comes back as an empty one.
FakePrograms::FakePrograms() : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "")
{
    ::setenv("PATH", dir_.path().c_str(), 1);
}

FakePrograms::~FakePrograms()
{
    ::setenv("PATH", old_path_.c_str(), 1);
}

std::string FakePrograms::add(const std::string& name, int exit_code,
                              const std::string& output) const
{
    const std::string base = (dir_ / name).string();
    if (!output.empty())
        std::ofstream(base + ".out") << output;
    // Both files are written under side names of their own run and moved into place, so a
    // reader never sees half of one and runs that overlap do not take each other's files.
    const std::string own = ".$$"; // the shell puts its process id in place of "$$"
    // .args and .fds are written under the run's own names and moved into place last, .fds after
    // .args, while .runs is appended to directly, one run's arguments at a time.
    std::ofstream(base) << "#!/bin/sh\n"
                        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << base << ".args'"
                        << own << "\n"
                        << "/bin/cat '" << base << ".args'" << own << " >> '" << base << ".runs'\n"
                        << "/bin/ls /proc/self/fd > '" << base << ".fds'" << own << "\n"
                        << "/bin/mv '" << base << ".args'" << own << " '" << base << ".args'\n"
                        << "/bin/mv '" << base << ".fds'" << own << " '" << base << ".fds'\n"
                        << (output.empty() ? "" : "/bin/cat '" + base + ".out'\n") << "exit "
                        << exit_code << "\n";
    // owner_all makes the script executable; without the execute bit a PATH search would find it
    // but could not run it.
    fs::permissions(base, fs::perms::owner_all);
    return base;
}

bool FakePrograms::ran(const std::string& name) const
{
    std::error_code error;
    // .fds is the second file moved into place, so its presence means .args is complete too.
    return fs::exists(dir_ / (name + ".fds"), error);
}

std::string FakePrograms::arguments(const std::string& name) const
{
    return read_file((dir_ / (name + ".args")).string()).value_or("");
}

std::string FakePrograms::arguments_of_every_run(const std::string& name) const
{
    return read_file((dir_ / (name + ".runs")).string()).value_or("");
}

std::string FakePrograms::descriptors(const std::string& name) const
{
    return read_file((dir_ / (name + ".fds")).string()).value_or("");
}

bool pump_events_until(const std::function<bool()>& done)
{
    // Each pass runs the event loop for at most 20 ms, so done is rechecked about fifty times a
    // second until the ten-second deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
