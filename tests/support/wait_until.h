#pragma once

#include <chrono>
#include <thread>

// Polls `condition` until it holds or `give_up` has passed; returns whether it held. The limit
// only keeps a broken test from hanging: a passing test never comes near it.
template <typename Condition>
bool wait_until(Condition condition, std::chrono::seconds give_up = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + give_up;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
