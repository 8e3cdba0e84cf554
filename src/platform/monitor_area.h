#pragma once

#include <string>

// One monitor of the screen: the name its output has (as RandR and the compositors call it) and
// its rectangle in the whole screen area.
struct MonitorArea
{
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const MonitorArea&) const = default;
};
