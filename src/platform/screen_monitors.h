#pragma once

#include "platform/monitor_area.h"

#include <optional>
#include <vector>

struct _XDisplay;

// The monitors RandR reports on the default screen of `display`, in its order; empty when the
// server has no RandR.
std::vector<MonitorArea> randr_monitors(_XDisplay* display);

// The monitors of this session's screen, as the X server (or Xwayland under a Wayland
// compositor) reports them through RandR; empty without an X display.
std::vector<MonitorArea> screen_monitors();

// The monitor that holds the screen point (x, y); none when no monitor does.
std::optional<MonitorArea> monitor_at(const std::vector<MonitorArea>& monitors, int x, int y);
