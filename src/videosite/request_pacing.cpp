/*
 * Hands out request slots under the mutex and sleeps outside it, so other threads can claim later
 * slots meanwhile; refused() moves the calm window and the next slot together.
 */
#include "videosite/request_pacing.h"

#include <algorithm>
#include <condition_variable>

PacingClock PacingClock::steady()
{
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds time, std::stop_token stop) {
                std::mutex lock;
                std::unique_lock held(lock);
                std::condition_variable_any woken;
                // The predicate never holds, so the wait ends only at the timeout or a stop
                // request.
                woken.wait_for(held, stop, time, [] { return false; });
            }};
}

void RequestPacing::before_request(const std::stop_token& stop)
{
    PacingClock::TimePoint slot;
    PacingClock::TimePoint now;
    {
        const std::lock_guard held(lock_);
        now = clock_.now();
        if (now >= calm_until_)
            return;
        // Each request takes the next free slot, so requests of several threads keep apart too.
        slot = std::max(now, next_slot_);
        next_slot_ = slot + spacing;
    }
    // For example, refused at 0 s, then asked at 0.5 s: slot 3 s, a 2500 ms wait; the next request
    // gets 4 s.
    if (slot > now)
        clock_.wait(std::chrono::ceil<std::chrono::milliseconds>(slot - now), stop);
}

void RequestPacing::refused()
{
    const std::lock_guard held(lock_);
    const auto now = clock_.now();
    calm_until_ = now + calm_period;
    next_slot_ = now + refusal_pause;
}
