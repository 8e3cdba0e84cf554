/*
 * Runs desktop programs under the shared time limit and looks for an executable by name on PATH.
 */
#include "platform/desktop_program.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

ProgramRun run_desktop_program(const std::vector<std::string>& arguments)
{
    return run_program(arguments, desktop_program_time_limit_ms);
}

bool desktop_program_succeeds(const std::vector<std::string>& arguments)
{
    return run_desktop_program(arguments).succeeded;
}

bool program_on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry, from "::" or a leading ":", is skipped rather than read as the current
        // directory; an unset PATH finds nothing.
        if (folder.empty())
            continue;
        if (access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}
