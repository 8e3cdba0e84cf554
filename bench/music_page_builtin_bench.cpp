// One result page through the built-in music resolver, against fakes of the platform on 127.0.0.1
// that answer every request after 100 ms: the time from the search until every row of the page
// has its address (the page can be played), against two sequential round trips to the same fakes
// (the search, then one address). Addresses are fetched concurrently, so the page should cost
// little more than the two round trips. Prints the medians, the time until the lyrics are in too,
// and the ratio.
#include "music/builtin_music_resolver.h"
#include "net/web_action.h"
#include "support/fake_music_platforms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 5;
constexpr auto answer_delay = std::chrono::milliseconds(100);

double milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool every_address_known(const MusicAnswer& answer)
{
    return !answer.results.empty() &&
           std::all_of(answer.results.begin(), answer.results.end(), [](const MusicResult& row) {
               return !row.url.empty() || !row.error.empty();
           });
}

struct PageTimes
{
    double addresses = 0;
    double whole = 0;
};

PageTimes one_page(const BuiltinMusicResolver& resolver)
{
    std::mutex mutex;
    std::optional<double> addresses;
    const auto start = Clock::now();
    const MusicAnswer answer =
        resolver.answer({"abc", "name", "netease", 1}, WebAction(), [&](const MusicAnswer& so_far) {
            const std::lock_guard lock(mutex);
            if (!addresses && every_address_known(so_far))
                addresses = milliseconds_since(start);
        });
    const double whole = milliseconds_since(start);
    if (!every_address_known(answer))
        std::printf("failed: the page has rows without addresses\n");
    return {addresses.value_or(whole), whole};
}

double two_round_trips(const std::string& base)
{
    const auto start = Clock::now();
    for (const char* path : {"/eapi/cloudsearch/pc", "/eapi/song/enhance/player/url"}) {
        WebRequest request{base + path, HttpMethod::Post, "params=00"};
        if (!WebAction().fetch(request).ok())
            std::printf("failed: %s\n", path);
    }
    return milliseconds_since(start);
}

} // namespace

int main()
{
    init_web_requests();
    FakeMusicPlatforms platforms;
    platforms.set_audio("http://127.0.0.1:9/song.mp3");
    platforms.set_delay(answer_delay);
    const BuiltinMusicResolver resolver(MusicPlatformHosts{platforms.base_url(), {}, {}, {}, {}});
    std::vector<double> pages;
    std::vector<double> wholes;
    std::vector<double> trips;
    for (int round = 0; round < rounds; ++round) {
        const PageTimes page = one_page(resolver);
        pages.push_back(page.addresses);
        wholes.push_back(page.whole);
        trips.push_back(two_round_trips(platforms.base_url()));
    }
    std::printf("page of 30 rows, every address known: %.1f ms (median of %d)\n", median(pages),
                rounds);
    std::printf("page with every lyric too: %.1f ms\n", median(wholes));
    std::printf("two sequential round trips: %.1f ms\n", median(trips));
    std::printf("ratio music_page_builtin tarnel/two_round_trips %.2f\n",
                median(pages) / median(trips));
    return 0;
}
