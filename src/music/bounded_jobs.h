#pragma once

#include <cstddef>
#include <functional>

// Runs job(0) ... job(count - 1) on at most `limit` threads at once, started in order of their
// index, and returns once every job is done.
void run_bounded(std::size_t count, std::size_t limit,
                 const std::function<void(std::size_t index)>& job);
