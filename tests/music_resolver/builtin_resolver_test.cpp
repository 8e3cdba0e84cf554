/*
 * Drives the built-in music resolver against a fake of the five platforms, with every platform
 * host pointed at the fake's base address. Each test asks through ask(), which records every
 * partial answer the resolver reports before its final one. The test then checks the final answer,
 * the recorded progress, or the requests the fake received. The cases cover searches, lookups by
 * id and by song page address, closed sources, whole-search and per-song failures, the cap on
 * requests in flight, and an unreachable host.
 */
#include "music/builtin_music_resolver.h"
#include "music/music_sources.h"
#include "net/web_action.h"
#include "support/fake_music_platforms.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

class BuiltinResolverTest : public ::testing::Test
{
protected:
    BuiltinResolverTest()
    {
        // Every song address the fake hands out is this one, and the results are compared against
        // it.
        fake_.set_audio("http://127.0.0.1:9/song.mp3");
        const std::string base = fake_.base_url();
        // All five hosts are the fake's base, so every platform request goes to the fake.
        resolver_ = std::make_unique<BuiltinMusicResolver>(
            MusicPlatformHosts{base, base, base, base, base});
    }

    MusicAnswer ask(const std::string& source, const std::string& filter, const std::string& input,
                    int page = 1)
    {
        // Cleared on each call, so the progress checked afterwards belongs to this ask alone.
        progress_.clear();
        return resolver_->answer({input, filter, source, page}, WebAction(),
                                 [this](const MusicAnswer& so_far) {
                                     // Appends are serialized by the mutex, since the resolver may
                                     // report from more than one request at a time.
                                     const std::lock_guard lock(mutex_);
                                     progress_.push_back(so_far);
                                 });
    }

    FakeMusicPlatforms fake_;
    std::unique_ptr<BuiltinMusicResolver> resolver_;
    std::mutex mutex_;
    std::vector<MusicAnswer> progress_;
};

// What the first result of a platform's answer must hold.
struct PlatformCase
{
    const char* source;
    const char* title;
    const char* author;
    // A part of the picture's address, and a line of the lyric.
    const char* picture;
    const char* lyric_line;
    // How many rows the fake's first search page yields for this platform.
    std::size_t results;
};

const std::vector<PlatformCase>& platform_cases()
{
    static const std::vector<PlatformCase> cases = {
        {"netease", "富士山下", "陈奕迅", "/hosts/p1.music.126.net/", "[00:", 30},
        {"qq", "インドア系ならトラックメイカー (内向都是作曲家)", "Yunomi/nicamoq",
         "/music/photo_new/T002R300x300M000003HEBmm0bDmpx.jpg", "[00:01.00]你好 world & you", 20},
        {"kugou", "酷狗的歌", "酷狗歌手", "/hosts/kugou/400.jpg", "[00:01.00]酷狗的歌词", 1},
        {"kuwo", "酷我的歌", "酷我歌手", "/hosts/kuwo_pic.jpg", "[01:03.25]第二行", 1},
        {"migu", "咪咕的歌", "咪咕歌手", "/hosts/migu.jpg", "[00:02.00]咪咕的歌词", 1},
    };
    return cases;
}

TEST_F(BuiltinResolverTest, EachPlatformAnswersASearchWithAddressLyricAndPicture)
{
    for (const PlatformCase& platform : platform_cases()) {
        const MusicAnswer answer = ask(platform.source, "name", "寻水");
        ASSERT_TRUE(answer.reached) << platform.source;
        ASSERT_EQ(answer.code, 200) << platform.source << answer.error;
        ASSERT_EQ(answer.results.size(), platform.results) << platform.source;
        const MusicResult& first = answer.results.front();
        EXPECT_EQ(first.title, platform.title) << platform.source;
        EXPECT_EQ(first.author, platform.author) << platform.source;
        EXPECT_EQ(first.url, "http://127.0.0.1:9/song.mp3") << platform.source;
        EXPECT_EQ(first.error, "") << platform.source;
        EXPECT_NE(first.pic.find(platform.picture), std::string::npos)
            << platform.source << " " << first.pic;
        // The picture address begins with the fake's base, so it was built on the configured host
        // and not left on the platform's own.
        EXPECT_EQ(first.pic.rfind(fake_.base_url(), 0), 0u) << platform.source;
        EXPECT_NE(first.lrc.find(platform.lyric_line), std::string::npos)
            << platform.source << " " << first.lrc;
        // The rows came first, without addresses; each later step added to them.
        ASSERT_GE(progress_.size(), 2u) << platform.source;
        EXPECT_EQ(progress_.front().results.size(), platform.results);
        EXPECT_EQ(progress_.front().results.front().url, "");
    }
}

TEST_F(BuiltinResolverTest, NeteaseSearchesAreSentInTheEapiFormTenAPage)
{
    ask("netease", "name", "abc");
    // The fake lists the requests it received in order, and the search is the first of them.
    const auto requests = fake_.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().method, "POST");
    EXPECT_EQ(requests.front().path, "/eapi/cloudsearch/pc");
    // The vector computed with openssl for {"s":"abc","type":1,"limit":10,"offset":0,"total":true}
    // (see netease_eapi_test.cpp).
    EXPECT_EQ(
        requests.front().body,
        "params=2B5D64177AA6460FBAA3DCB1285E28954BBB4F7556E09B0FB25750F12398BB507F67199BCEC7B2"
        "BECCA4F8A12FB6E434D92807D989370E89C94D4B4F78F95FCA0EBF383D8F8FCDAE42D2D519CEDCF5D9C1B5"
        "F865E0C0F565830D262C482C2C74AABD984A1B149000E8EEF62F86024DF6E11D19D370CDF4F52A24F1E096"
        "EF56888235976F2A1EAB911DC97E3AFA83A3FA");
}

TEST_F(BuiltinResolverTest, SongsAreFoundByIdAndBySongPageAddress)
{
    struct LookUp
    {
        const char* source;
        const char* id;
        const char* address;
        const char* title;
    };
    const LookUp cases[] = {
        {"netease", FakeMusicPlatforms::netease_first_id,
         "https://music.163.com/song?id=2724692015&userid=1", "富士山下"},
        {"qq", FakeMusicPlatforms::qq_first_mid,
         "https://y.qq.com/n/ryqq/songDetail/002DuMJE0E9YSa", "内向都是作曲家"},
        {"kugou", "A1B2C3D4E5F60718293A4B5C6D7E8F90",
         "https://www.kugou.com/song/#hash=A1B2C3D4E5F60718293A4B5C6D7E8F90&album_id=1",
         "酷狗的歌"},
        {"kuwo", "321", "https://www.kuwo.cn/play_detail/321", "酷我的歌"},
        {"migu", "60084600528", "https://music.migu.cn/v3/music/song/60084600528", "咪咕的歌"},
    };
    for (const LookUp& look : cases) {
        for (const MusicAnswer& answer :
             {ask(look.source, "id", look.id), ask("_", "url", look.address)}) {
            ASSERT_EQ(answer.code, 200) << look.source << answer.error;
            ASSERT_EQ(answer.results.size(), 1u) << look.source;
            EXPECT_EQ(answer.results[0].title, look.title) << look.source;
            EXPECT_EQ(answer.results[0].url, "http://127.0.0.1:9/song.mp3") << look.source;
            EXPECT_FALSE(answer.results[0].lrc.empty()) << look.source;
        }
    }
    // An address of no known platform is a 404 with its own message, not an empty success.
    const MusicAnswer unknown = ask("_", "url", "https://example.org/song/1");
    EXPECT_EQ(unknown.code, 404);
    EXPECT_EQ(unknown.error, "没有找到相关信息");
    // An id made of spaces and other non-digit characters is refused with 403.
    const MusicAnswer bad_id = ask("netease", "id", "1 OR 1=1");
    EXPECT_EQ(bad_id.code, 403);
    EXPECT_TRUE(fake_.requests().size() > 0);
}

TEST_F(BuiltinResolverTest, TheClosedSourcesSaySoInsteadOfAnEmptySuccess)
{
    const std::vector<std::string> live = {"netease", "qq", "kugou", "kuwo", "migu"};
    int closed = 0;
    // music_sources() lists more codes than the five live platforms; every other code is a closed
    // source.
    for (const MusicSource& source : music_sources()) {
        if (std::find(live.begin(), live.end(), source.code) != live.end())
            continue;
        ++closed;
        for (const char* filter : {"name", "id"}) {
            const MusicAnswer answer = ask(source.code, filter, "abc");
            EXPECT_TRUE(answer.reached && answer.parsed) << source.code;
            EXPECT_EQ(answer.code, 403) << source.code;
            EXPECT_EQ(answer.error, "该音乐源暂不可用") << source.code;
            EXPECT_TRUE(answer.results.empty()) << source.code;
        }
    }
    // There are eight closed sources, and not one request reached the fake, so closed sources
    // answer without asking any platform.
    EXPECT_EQ(closed, 8);
    EXPECT_TRUE(fake_.requests().empty());
}

// Failures of a whole search: each its own message, no rows.
TEST_F(BuiltinResolverTest, ASearchThatFailsSaysWhy)
{
    struct Failure
    {
        const char* name;
        const char* source;
        const char* path;
        int status;
        const char* body;
        const char* error;
    };
    // A rate limit is recognized both inside a 200 body and as HTTP 429, and both give the same
    // message. A body that is not JSON, one missing a level, and one with a renamed field all
    // count as a changed answer.
    const Failure cases[] = {
        {"netease rate limit", "netease", "/eapi/cloudsearch/pc", 200,
         R"({"code":405,"message":"操作频繁，请稍候再试"})", "音乐平台请求过于频繁，请稍后再试"},
        {"http rate limit", "kugou", "/song_search_v2", 429, "{}",
         "音乐平台请求过于频繁，请稍后再试"},
        {"netease blocked", "netease", "/eapi/cloudsearch/pc", 200, R"({"code":-460})",
         "该音乐仅限中国大陆播放"},
        {"changed shape", "qq", "/cgi-bin/musicu.fcg", 200, R"({"code":0,"req_1":{"code":0}})",
         "音乐平台的应答已改变，暂时无法解析"},
        {"not json", "kuwo", "/r.s", 200, "<html>moved</html>",
         "音乐平台的应答已改变，暂时无法解析"},
        {"renamed field", "migu", "/pc/resource", 200, R"([{"songId":"1","name":"x"}])",
         "音乐平台的应答已改变，暂时无法解析"},
    };
    for (const Failure& failure : cases) {
        // The override replaces the fake's answer on that path with the given status and body.
        fake_.set_answer(failure.path, failure.status, failure.body);
        const MusicAnswer answer = ask(failure.source, "name", "abc");
        EXPECT_TRUE(answer.reached) << failure.name;
        // Every case ends as 403 with no rows, so only the message tells a rate limit, a regional
        // block and an unreadable answer apart.
        EXPECT_EQ(answer.code, 403) << failure.name;
        EXPECT_EQ(answer.error, failure.error) << failure.name;
        EXPECT_TRUE(answer.results.empty()) << failure.name;
    }
}

// Failures of one song: the row stays, without an address, and says why.
TEST_F(BuiltinResolverTest, ASongWithoutAnAddressSaysWhy)
{
    struct Failure
    {
        const char* name;
        const char* source;
        const char* path;
        const char* body;
        const char* error;
    };
    // An empty or null address gives different reasons depending on the platform's codes: the two
    // netease bodies differ only in code and fee, yet one is the paid message and the other the
    // regional one.
    const Failure cases[] = {
        {"netease paid", "netease", "/eapi/song/enhance/player/url",
         R"({"code":200,"data":[{"id":2724692015,"url":null,"code":-110,"fee":1}]})",
         "付费音乐，无法试听和下载"},
        {"netease blocked", "netease", "/eapi/song/enhance/player/url",
         R"({"code":200,"data":[{"id":2724692015,"url":null,"code":404,"fee":0}]})",
         "该音乐仅限中国大陆播放"},
        {"qq paid or blocked", "qq", "/cgi-bin/musicu.fcg",
         R"({"code":0,"req_1":{"code":0,"data":{"sip":["http://x/"],"midurlinfo":[)"
         R"({"songmid":"002DuMJE0E9YSa","purl":""}]}}})",
         "付费音乐，无法试听和下载"},
        {"kugou rate limit", "kugou", "/app/i/getSongInfo.php", R"({"errcode":1002})",
         "音乐平台请求过于频繁，请稍后再试"},
        {"migu paid", "migu", "/MIGUM3.0/", R"({"code":"000000","data":{"url":""}})",
         "付费音乐，无法试听和下载"},
    };
    for (const Failure& failure : cases) {
        // qq's search and its address lookup both use /cgi-bin/musicu.fcg, so for qq the extra
        // argument narrows the override; without it, the search itself would get this body.
        fake_.set_answer(failure.path, 200, failure.body,
                         std::string(failure.source) == "qq" ? "CgiGetVkey" : "");
        const MusicAnswer answer = ask(failure.source, "name", "abc");
        // Unlike a failed search, the answer as a whole stays a success, and the row keeps its
        // title.
        ASSERT_EQ(answer.code, 200) << failure.name;
        ASSERT_FALSE(answer.results.empty()) << failure.name;
        EXPECT_EQ(answer.results[0].url, "") << failure.name;
        EXPECT_EQ(answer.results[0].error, failure.error) << failure.name;
        EXPECT_FALSE(answer.results[0].title.empty()) << failure.name;
    }
}

TEST_F(BuiltinResolverTest, APageAsksAtMostFourRequestsAtOnce)
{
    // Each fake answer is held 50 ms so the page's requests overlap; the highest count seen at
    // once must equal the cap of four.
    fake_.set_delay(std::chrono::milliseconds(50));
    const MusicAnswer answer = ask("netease", "name", "abc");
    ASSERT_EQ(answer.results.size(), 30u);
    EXPECT_EQ(fake_.most_in_flight(), 4);
}

TEST_F(BuiltinResolverTest, AnUnreachablePlatformIsAnUnreachedService)
{
    // Only netease's host is set, to a local address the test treats as unreachable, and no
    // progress callback is given.
    const BuiltinMusicResolver resolver(MusicPlatformHosts{"http://127.0.0.1:1", "", "", "", ""});
    const MusicAnswer answer = resolver.answer({"abc", "name", "netease", 1}, WebAction(), {});
    // Failing to connect is reported as unreached, not as reached with an error code.
    EXPECT_FALSE(answer.reached);
    EXPECT_TRUE(answer.unreached);
}

} // namespace
