#pragma once

#include "support/temp_dir.h"

#include <functional>
#include <string>

// A folder of stand-in programs, alone on PATH while it lives, so a program not added here is
// missing. Each stand-in writes its arguments (one a line) to <name>.args, adds them to those of
// its earlier runs in <name>.runs, writes the descriptors it holds, as `ls /proc/self/fd` lists
// them, to <name>.fds, then exits with the code it was made with. The listing includes the
// descriptor ls reads the folder with: a program started with only its standard streams lists "0 1
// 2 3".
class FakePrograms
{
public:
    FakePrograms();
    ~FakePrograms();
    FakePrograms(const FakePrograms&) = delete;
    FakePrograms& operator=(const FakePrograms&) = delete;

    // Adds the stand-in `name`, which also prints `output`; its full path.
    std::string add(const std::string& name, int exit_code, const std::string& output = {}) const;

    // Whether `name` has run (both its files are written).
    bool ran(const std::string& name) const;
    // What `name` wrote; empty when it did not run.
    std::string arguments(const std::string& name) const;
    // The arguments of every run of `name` so far, oldest first.
    std::string arguments_of_every_run(const std::string& name) const;
    std::string descriptors(const std::string& name) const;

private:
    TempDir dir_;
    std::string old_path_;
};

// Runs the Qt event loop until `done` holds or ten seconds pass; true when it held.
bool pump_events_until(const std::function<bool()>& done);
