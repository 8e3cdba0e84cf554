/*
 * Answers a music query in three steps: pick a platform, ask it, then fill in the songs it found.
 * For a "url" input the platform is the first one whose address parser takes the input; otherwise
 * it is the one named by source, asked for one song by id or for a search page. Platform failures
 * become refusals that carry a code and a tip, while an unreachable platform sets only unreached.
 * On success the rows go to progress at once. Then address batches and per-song lyric jobs run
 * through run_bounded: each job copies its songs under one mutex, resolves them without the lock,
 * and writes back and reports under that lock again.
 */
#include "music/builtin_music_resolver.h"

#include "music/bounded_jobs.h"
#include "music/kugou_platform.h"
#include "music/kuwo_platform.h"
#include "music/migu_platform.h"
#include "music/music_platform.h"
#include "music/netease_platform.h"
#include "music/qq_platform.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int refused_code = 403;
constexpr int not_found_code = 404;
constexpr const char* closed_text = "该音乐源暂不可用";
constexpr const char* not_found_text = "没有找到相关信息";
constexpr const char* bad_id_text = "音乐ID格式不正确";

// The tip that says why a song, or a whole search, came to nothing.
std::string failure_text(PlatformFailure failure)
{
    // Every failure kind has its tip, and None gives empty text, so a song with no failure carries
    // no tip.
    switch (failure) {
    case PlatformFailure::None:
        return {};
    case PlatformFailure::Unreached:
        return "无法连接到音乐平台";
    case PlatformFailure::RateLimited:
        return "音乐平台请求过于频繁，请稍后再试";
    case PlatformFailure::ChangedShape:
        return "音乐平台的应答已改变，暂时无法解析";
    case PlatformFailure::Paid:
        return "付费音乐，无法试听和下载";
    case PlatformFailure::Blocked:
        return "该音乐仅限中国大陆播放";
    case PlatformFailure::NotFound:
        return not_found_text;
    }
    return {};
}

// Sets reached and parsed. The success answer is built here too, with code 200 and an empty error.
MusicAnswer refusal(int code, std::string error)
{
    MusicAnswer answer;
    answer.reached = true;
    answer.parsed = true;
    answer.code = code;
    answer.error = std::move(error);
    return answer;
}

// Copies the song's fields in MusicResult's order, with its failure turned into a tip.
MusicResult result_of(const PlatformSong& song)
{
    return {song.title,   song.author, song.address,
            song.picture, song.lyric,  failure_text(song.failure)};
}

// A song key as the protocol accepts it: ASCII letters, digits, "_", "/" and "|", at least one.
bool valid_id(const std::string& id)
{
    // For example "abc_1|x/2" passes, while "ab-c" and "" fail.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '/' || c == '|';
    });
}

// One piece of work of a page: the addresses of a batch of songs, or the lyric of one.
struct SongJob
{
    // True: an address batch over songs [first, first + count). False: the lyric of song `first`,
    // with count left at 1.
    bool address = true;
    std::size_t first = 0;
    std::size_t count = 1;
};

std::vector<SongJob> jobs_of(std::size_t songs, std::size_t batch)
{
    std::vector<SongJob> jobs;
    // Addresses first: they make a row playable.
    for (std::size_t first = 0; first < songs; first += batch)
        jobs.push_back({true, first, std::min(batch, songs - first)});
    // One lyric job per song follows the batches. With 5 songs and a batch of 2 the list is
    // addresses [0,2), [2,4), [4,5) and then lyrics 0 to 4, 8 jobs in all; run_bounded starts them
    // in that order.
    for (std::size_t song = 0; song < songs; ++song)
        jobs.push_back({false, song, 1});
    return jobs;
}

} // namespace

// Each platform is keyed by the name that query.source must match.
BuiltinMusicResolver::BuiltinMusicResolver(const MusicPlatformHosts& hosts)
{
    platforms_["netease"] = std::make_shared<NeteasePlatform>(hosts.netease);
    platforms_["qq"] = std::make_shared<QqPlatform>(hosts.qq);
    platforms_["kugou"] = std::make_shared<KugouPlatform>(hosts.kugou);
    platforms_["kuwo"] = std::make_shared<KuwoPlatform>(hosts.kuwo);
    platforms_["migu"] = std::make_shared<MiguPlatform>(hosts.migu);
}

const MusicPlatform* BuiltinMusicResolver::platform(const std::string& source) const
{
    const auto found = platforms_.find(source);
    // nullptr for an unknown source, which answer turns into 403 with the closed tip.
    return found == platforms_.end() ? nullptr : found->second.get();
}

MusicAnswer BuiltinMusicResolver::answer(const MusicQuery& query, const WebAction& action,
                                         const MusicProgress& progress) const
{
    const MusicPlatform* chosen = nullptr;
    PlatformSongs found;
    if (query.filter == "url") {
        // An address names its own platform.
        for (const auto& [source, candidate] : platforms_) {
            const std::string id = candidate->id_in_address(query.input);
            if (!id.empty()) {
                chosen = candidate.get();
                found = chosen->song(id, action);
                break;
            }
        }
        // No platform recognised the address, so the answer is 404 with the not-found tip.
        if (chosen == nullptr)
            return refusal(not_found_code, not_found_text);
    } else {
        chosen = platform(query.source);
        if (chosen == nullptr)
            return refusal(refused_code, closed_text);
        // Only ids are checked here; search keywords go to the platform as given.
        if (query.filter == "id" && !valid_id(query.input))
            return refusal(refused_code, bad_id_text);
        // Any filter other than "url" and "id" is a search, and pages below 1 become 1.
        found = query.filter == "id" ? chosen->song(query.input, action)
                                     : chosen->search(query.input, std::max(query.page, 1), action);
    }
    // Only unreached is set here, unlike refusal, which also sets reached and parsed.
    if (found.failure == PlatformFailure::Unreached) {
        MusicAnswer answer;
        answer.unreached = true;
        return answer;
    }
    // NotFound answers 404, and every other failure 403, each with its tip.
    if (found.failure != PlatformFailure::None)
        return refusal(found.failure == PlatformFailure::NotFound ? not_found_code : refused_code,
                       failure_text(found.failure));

    // Results hold one entry per song in platform order; the jobs later overwrite them by index.
    MusicAnswer answer = refusal(200, "");
    for (const PlatformSong& song : found.songs)
        answer.results.push_back(result_of(song));
    if (progress)
        progress(answer);

    // The mutex guards songs, answer.results and the progress calls, since jobs run on up to
    // requests_in_flight threads.
    std::mutex mutex;
    std::vector<PlatformSong>& songs = found.songs;
    const std::vector<SongJob> jobs = jobs_of(songs.size(), chosen->address_batch());
    run_bounded(jobs.size(), requests_in_flight, [&](std::size_t index) {
        const SongJob& job = jobs[index];
        // Each job works on its own copies and writes back under the lock.
        std::vector<PlatformSong> part;
        {
            const std::lock_guard lock(mutex);
            // The job's slice is copied so that the platform request runs without holding the
            // lock.
            part.assign(songs.begin() + static_cast<std::ptrdiff_t>(job.first),
                        songs.begin() + static_cast<std::ptrdiff_t>(job.first + job.count));
        }
        std::string lyric;
        if (job.address)
            chosen->resolve_addresses(part, action);
        else
            lyric = chosen->lyric(part.front(), action);
        const std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < job.count; ++i) {
            PlatformSong& song = songs[job.first + i];
            // Address jobs write only address, failure and a missing picture, and lyric jobs write
            // only lyric. So neither kind overwrites the other's fields, whichever finishes first.
            if (job.address) {
                song.address = part[i].address;
                song.failure = part[i].failure;
                if (song.picture.empty())
                    song.picture = part[i].picture;
            } else {
                song.lyric = lyric;
            }
            // Rebuilt from the merged song, so the row shows both the address and the lyric
            // results known so far.
            answer.results[job.first + i] = result_of(song);
        }
        // Called under the lock, once per finished job, with the whole answer so far.
        if (progress)
            progress(answer);
    });
    return answer;
}
