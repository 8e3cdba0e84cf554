#pragma once

#include <functional>
#include <string>

class QWidget;

// Named timers owned by a window: they die with it.
namespace window_timers {

// Starts (or restarts with a new period and handler) the timer; a period of 0 stops it.
void start(QWidget* window, const std::string& name, int period_ms, std::function<void()> tick);
void kill(QWidget* window, const std::string& name);

} // namespace window_timers
