#pragma once

#include "kit/window_kit.h"

class QObject;

// Runs a movement task on a timer owned by `owner`: one step report per interval, then the end
// report, after which the task removes itself.
void start_motion_task(QObject* owner, MotionTask task);
