// The choice of quality, codec and audio over a part's answer with three codecs, Dolby and Hi-Res.
#include "data/file_paths.h"
#include "data/json_doc.h"
#include "support/test_paths.h"
#include "videosite/stream_choice.h"

#include <gtest/gtest.h>

namespace {

StreamOffer every_codec_offer()
{
    JsonDoc answer;
    EXPECT_TRUE(answer.parse(read_file(fixture_path("playurl_every_codec.json")).value_or("")));
    return read_stream_offer(answer);
}

std::vector<int> ids(const std::vector<ChoiceEntry>& rows)
{
    std::vector<int> ids;
    for (const ChoiceEntry& row : rows)
        ids.push_back(row.id);
    return ids;
}

std::vector<int> disabled(const std::vector<ChoiceEntry>& rows)
{
    std::vector<int> ids;
    for (const ChoiceEntry& row : rows) {
        if (!row.enabled)
            ids.push_back(row.id);
    }
    return ids;
}

std::vector<std::string> titles(const std::vector<ChoiceEntry>& rows)
{
    std::vector<std::string> titles;
    for (const ChoiceEntry& row : rows)
        titles.push_back(row.title + (row.chosen ? "*" : ""));
    return titles;
}

// The file name of an address, without its query.
std::string stream_file(const std::string& address)
{
    const std::string path = address.substr(0, address.find('?'));
    return path.substr(path.rfind('/') + 1);
}

} // namespace

TEST(StreamChoice, EveryQualityIsListedAndThoseWithoutStreamsDisabled)
{
    StreamChoice choice;
    choice.offer(every_codec_offer());
    const std::vector<ChoiceEntry> rows = choice.quality_rows();
    EXPECT_EQ(ids(rows), (std::vector<int>{127, 126, 125, 120, 116, 112, 80, 64, 32, 16}));
    EXPECT_EQ(disabled(rows), (std::vector<int>{127, 126, 112}));
    EXPECT_EQ(rows[0].title, "8K 超高清");
    EXPECT_EQ(rows[5].title, "1080P 高码率");
    // The best quality the account may fetch is chosen.
    EXPECT_EQ(choice.quality(), 125);
    EXPECT_TRUE(rows[2].chosen);
}

TEST(StreamChoice, TheCodecRowOffersWhatTheChosenQualityHas)
{
    struct Case
    {
        int quality;
        std::vector<std::string> codec_row;
        int codec;
        int chosen_quality;
    };
    // Chosen quality → codecs offered (the chosen one starred), in the answer's order.
    const Case cases[] = {
        {125, {"HEVC*"}, hevc_codec, 125},
        {120, {"HEVC", "AVC*"}, avc_codec, 120},
        {116, {"HEVC", "AVC*", "AV1"}, avc_codec, 116},
        {64, {"AVC*", "HEVC", "AV1"}, avc_codec, 64},
        {32, {"AV1*"}, av1_codec, 32},
        // Qualities without streams cannot be chosen: the choice stays.
        {127, {"AV1*"}, av1_codec, 32},
        {112, {"AV1*"}, av1_codec, 32},
    };
    StreamChoice choice;
    choice.offer(every_codec_offer());
    for (const Case& c : cases) {
        choice.choose_quality(c.quality);
        EXPECT_EQ(choice.quality(), c.chosen_quality) << c.quality;
        EXPECT_EQ(titles(choice.codec_rows()), c.codec_row) << c.quality;
        EXPECT_EQ(choice.codec(), c.codec) << c.quality;
    }
}

TEST(StreamChoice, ThePickedCodecStaysWhereTheQualityHasIt)
{
    StreamChoice choice;
    choice.offer(every_codec_offer());
    choice.choose_quality(80);
    choice.choose_codec(hevc_codec);
    choice.choose_quality(32);
    EXPECT_EQ(choice.codec(), av1_codec);
    choice.choose_quality(16);
    EXPECT_EQ(choice.codec(), hevc_codec);
    // A codec the quality lacks is not taken.
    choice.choose_codec(av1_codec);
    EXPECT_EQ(choice.codec(), hevc_codec);
    // A new part keeps the pick where it has it.
    choice.offer(every_codec_offer());
    EXPECT_EQ(choice.quality(), 125);
    EXPECT_EQ(choice.codec(), hevc_codec);
}

TEST(StreamChoice, TheAudioRowAddsDolbyAndHiResWhenOffered)
{
    StreamChoice choice;
    EXPECT_TRUE(choice.quality_rows().empty());
    EXPECT_EQ(titles(choice.audio_rows()), (std::vector<std::string>{"192K*", "132K", "64K"}));
    choice.offer(every_codec_offer());
    EXPECT_EQ(titles(choice.audio_rows()),
              (std::vector<std::string>{"192K*", "132K", "64K", "杜比全景声", "Hi-Res无损"}));
    choice.choose_audio(dolby_audio_id);
    EXPECT_EQ(choice.audio(), dolby_audio_id);

    // A part without Dolby falls back to 192K; a failed lookup leaves the quality as it was.
    StreamOffer plain = every_codec_offer();
    plain.audios.resize(3);
    choice.offer(plain);
    EXPECT_EQ(choice.audio(), default_audio_quality_id);
    choice.choose_quality(64);
    choice.offer({});
    EXPECT_EQ(choice.quality(), 64);
    EXPECT_TRUE(choice.quality_rows().empty());
    EXPECT_EQ(ids(choice.audio_rows()), (std::vector<int>{30280, 30232, 30216}));
}

TEST(StreamChoice, TheChosenStreamsAreThoseOfTheQualityCodecAndAudio)
{
    struct Case
    {
        int quality;
        int codec;
        int audio;
        const char* video_file;
        const char* audio_file;
    };
    const Case cases[] = {
        {80, hevc_codec, dolby_audio_id, "244954665_f12-1-100107.m4s", "244954665_nb3-1-30250.m4s"},
        {80, av1_codec, hires_audio_id, "244954665_f13-1-100109.m4s", "244954665_nb3-1-30251.m4s"},
        {64, avc_codec, 30216, "244954665_f7-1-100110.m4s", "244954665_nb3-1-30216.m4s"},
        // The quality lacks the codec: its first stream; an unknown audio: the first audio.
        {32, avc_codec, 30999, "244954665_f13-1-100113.m4s", "244954665_nb3-1-30232.m4s"},
        // An unknown quality: the first stream.
        {6, avc_codec, 30280, "244954665_f12-1-100101.m4s", "244954665_nb3-1-30280.m4s"},
    };
    const StreamOffer offer = every_codec_offer();
    for (const Case& c : cases) {
        const StreamPair pair = offered_streams(offer, c.quality, c.codec, c.audio);
        EXPECT_EQ(stream_file(pair.video_url), c.video_file) << c.quality << "/" << c.codec;
        EXPECT_EQ(stream_file(pair.audio_url), c.audio_file) << c.audio;
        ASSERT_EQ(pair.audio_backup_urls.size(), 1u) << c.audio;
        EXPECT_EQ(stream_file(pair.audio_backup_urls[0]), c.audio_file) << c.audio;
    }
}
