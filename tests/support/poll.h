#pragma once

#include <chrono>
#include <thread>

// Polls `condition` until it holds or half a minute passes; whether it held.
template <typename Condition> bool poll_until(Condition condition)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
