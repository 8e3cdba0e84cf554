/*
 * Tests the ordering of stream addresses and how get_streams fills a StreamPair from a playurl
 * answer. `stream_addresses_in_order` drops empty and repeated addresses and moves peer hosts
 * behind the others while keeping their relative order. The second test shows get_streams applies
 * that ordering to each stream's main and backup addresses, then takes the first as the URL and
 * the rest as backups.
 */
#include "site_answers.h"
#include "videosite/stream_addresses.h"

#include <gtest/gtest.h>

TEST(StreamAddresses, PeerCdnHostsAreTriedLast)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> listed;
        std::vector<std::string> ordered;
    };
    const std::string mcdn =
        "https://xy113x200x108x47xy.mcdn.bilivideo.cn:4483/upgcxcode/v.m4s?e=1";
    const std::string mirror = "https://upos-sz-mirror08c.bilivideo.com/upgcxcode/v.m4s?e=2";
    const std::string estgoss = "https://upos-sz-estgoss.bilivideo.com/upgcxcode/v.m4s?e=3";
    const std::string szbdyd = "https://xy59x47x230x3xy.szbdyd.com/upgcxcode/v.m4s?e=4";
    const std::string mcdn_without_port = "https://cn-hk-eq.mcdn.bilivideo.cn/upgcxcode/v.m4s";
    // mcdn hosts with a port and szbdyd hosts count as peers. The mcdn host without a port does
    // not, so it keeps first place. In the repeats case the first mcdn is kept and placed after
    // mirror.
    const Case cases[] = {
        {"base first when it is no peer", {mirror, estgoss, mcdn}, {mirror, estgoss, mcdn}},
        {"peer base moved last", {mcdn, mirror, estgoss}, {mirror, estgoss, mcdn}},
        {"peers keep their order", {szbdyd, mcdn, estgoss}, {estgoss, szbdyd, mcdn}},
        {"a site host without a port is no peer",
         {mcdn_without_port, mirror},
         {mcdn_without_port, mirror}},
        {"only peers", {mcdn, szbdyd}, {mcdn, szbdyd}},
        {"repeats and empty addresses left out", {mcdn, "", mirror, mcdn, mirror}, {mirror, mcdn}},
        {"none", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stream_addresses_in_order(c.listed), c.ordered) << c.name;
}

TEST(StreamAddresses, StreamsListEveryAddressOfTheChosenStreams)
{
    SiteUnderTest s;
    // The video stream uses snake_case address keys and the audio stream camelCase ones, so both
    // spellings are read.
    s.site.answer_with(
        "/x/player/wbi/playurl",
        R"({"code":0,"data":{"dash":{"video":[{"id":80,"base_url":"https://xy1x2.mcdn.bilivideo.cn:4483/v.m4s",)"
        R"("backup_url":["https://upos-sz-mirror08c.bilivideo.com/v.m4s","https://cn-gd.szbdyd.com/v.m4s",)"
        R"("https://upos-sz-estgoss.bilivideo.com/v.m4s"]}],)"
        R"("audio":[{"id":30280,"baseUrl":"https://upos-sz-mirrorcos.bilivideo.com/a.m4s",)"
        R"("backupUrl":["https://xy5x6.mcdn.bilivideo.cn:8082/a.m4s"]}]}}})");
    const StreamPair pair = s.client.get_streams("BV117411r7R1", "146044693", "80", "30280");
    // The video's listed order is mcdn, mirror, szbdyd, estgoss. Moving the two peers last gives
    // mirror, estgoss, mcdn, szbdyd, and the first of these becomes the URL.
    EXPECT_EQ(pair.video_url, "https://upos-sz-mirror08c.bilivideo.com/v.m4s");
    EXPECT_EQ(pair.video_backup_urls,
              (std::vector<std::string>{"https://upos-sz-estgoss.bilivideo.com/v.m4s",
                                        "https://xy1x2.mcdn.bilivideo.cn:4483/v.m4s",
                                        "https://cn-gd.szbdyd.com/v.m4s"}));
    EXPECT_EQ(pair.audio_url, "https://upos-sz-mirrorcos.bilivideo.com/a.m4s");
    EXPECT_EQ(pair.audio_backup_urls,
              (std::vector<std::string>{"https://xy5x6.mcdn.bilivideo.cn:8082/a.m4s"}));
}
