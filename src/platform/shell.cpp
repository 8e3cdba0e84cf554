#include "platform/shell.h"

#include "platform/process_control.h"

bool shell_open(const std::string& target)
{
    if (target.empty())
        return false;
    return start_detached("xdg-open", {target}, {});
}
