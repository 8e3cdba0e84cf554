#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <stop_token>

// The time a request pacing reads and waits on: the steady clock in the program, one that moves
// only when told in tests.
struct PacingClock
{
    using TimePoint = std::chrono::steady_clock::time_point;

    std::function<TimePoint()> now;
    // Waits the given time, or less when the stop is requested.
    std::function<void(std::chrono::milliseconds, std::stop_token)> wait;

    static PacingClock steady();
};

// Spares the site after its risk control refused a request: the next request waits a pause of a
// few seconds, and the requests of the following minute keep at least a second apart, whichever
// thread sends them. Before a refusal, and once the minute is over, requests go out at once.
class RequestPacing
{
public:
    static constexpr std::chrono::milliseconds refusal_pause{3000};
    static constexpr std::chrono::milliseconds spacing{1000};
    static constexpr std::chrono::milliseconds calm_period{60000};

    explicit RequestPacing(PacingClock clock) : clock_(std::move(clock)) {}

    // Waits until the request may go out (less when `stop` is requested).
    void before_request(const std::stop_token& stop);
    // The site refused a request: the pause and the spacing start now.
    void refused();

private:
    std::mutex lock_;
    PacingClock clock_;
    // Until when requests keep the spacing.
    PacingClock::TimePoint calm_until_{};
    // The earliest time the next request may go out.
    PacingClock::TimePoint next_slot_{};
};
