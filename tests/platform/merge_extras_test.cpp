#include "data/file_paths.h"
#include "data/json_doc.h"
#include "download/media_merge.h"
#include "support/fake_programs.h"
#include "support/qt_test_application.h"
#include "support/temp_dir.h"
#include "support/test_picture.h"

#include <QProcess>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs a program to its end; its standard output, or nothing when it failed.
std::optional<std::string> output_of(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().toStdString();
}

// Two seconds of a test picture (video only) and of a tone (audio only), each an MP4 file.
bool make_streams(const std::string& video, const std::string& audio)
{
    const QStringList common = {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-t", "2"};
    return output_of("ffmpeg",
                     common + QStringList{"-i", "testsrc=size=64x48:rate=5", "-c:v", "mpeg4", "-f",
                                          "mp4", QString::fromStdString(video)}) &&
           output_of("ffmpeg", common + QStringList{"-i", "sine=frequency=440", "-c:a", "aac", "-f",
                                                    "mp4", QString::fromStdString(audio)});
}

// ffprobe's JSON of the file's streams, chapters and format.
std::string probe(const std::string& file)
{
    return output_of("ffprobe", {"-v", "error", "-show_streams", "-show_chapters", "-show_format",
                                 "-of", "json", QString::fromStdString(file)})
        .value_or("");
}

std::string without_carriage_returns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// A tag of the file as ffprobe read it; Matroska names its tags in capitals ("ARTIST").
std::string format_tag(const JsonDoc& probed, const std::string& key)
{
    std::string capitals = key;
    std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string lower = probed.get_text("format.tags." + key);
    return lower.empty() ? probed.get_text("format.tags." + capitals) : lower;
}

std::string subtitle_file(const std::string& path, const std::string& line)
{
    write_file(path, "1\n00:00:00,000 --> 00:00:00,960\n" + line + "\n\n");
    return path;
}

} // namespace

// A container a merge writes, and the streams ffprobe reads back from it with the extras:
// "type codec language attached_pic".
struct ExtrasContainer
{
    const char* output;
    std::vector<std::string> streams;
};

class MergeExtrasIn : public ::testing::TestWithParam<ExtrasContainer>
{};

// The subtitles go in as text tracks with their language, the chapters (with the chapter track
// MP4 players read) and tags as the metadata file says (the site's titles with the characters of
// that format in them, a line break that tries to start a chapter of its own among them), and the
// cover as the attached picture (in Matroska an attachment, which reads back as one).
TEST_P(MergeExtrasIn, SubtitlesChaptersCoverAndTagsAreReadBackFromTheFile)
{
    ensure_qt_application();
    TempDir files;
    const std::string video = (files / "v.mp4").string();
    const std::string audio = (files / "a.mp4").string();
    ASSERT_TRUE(make_streams(video, audio));
    const std::string cover = (files / "cover.png").string();
    ASSERT_TRUE(write_file(cover, test_picture(3)));
    const std::string title = "开场=1; #2 \\ \"片头\"";
    const std::string sneaky =
        "简介\r\n\n[CHAPTER]\nTIMEBASE=1/1000\rSTART=0\r\nEND=5\ntitle=假\r\n[CHAPTER]";
    const MediaMetadata metadata{{{"title", title},
                                  {"artist", "UP主"},
                                  {"description", sneaky},
                                  {"date", "2020-01-24"},
                                  {"comment", "https://www.bilibili.com/video/BV117411r7R1"}},
                                 {{title, 0, 1}, {"正片", 1, 2}}};
    const std::string metadata_file = (files / "a.ffmetadata").string();
    ASSERT_TRUE(write_file(metadata_file, ffmetadata_text(metadata)));
    MergeExtras extras;
    extras.subtitles = {{subtitle_file((files / "a.zh-CN.srt").string(), "大家好"), "chi", "zh-CN"},
                        {subtitle_file((files / "a.en-US.srt").string(), "Hello"), "eng", "en-US"}};
    extras.cover_file = cover;
    extras.metadata_file = metadata_file;
    const std::string output = (files / GetParam().output).string();
    MediaMerge merge(ffmpeg_program(files.path().string()), video, audio, output, extras);
    ASSERT_TRUE(pump_events_until([&] { return merge.poll() != MediaMerge::State::Running; }));
    ASSERT_EQ(merge.poll(), MediaMerge::State::Succeeded);

    JsonDoc probed;
    ASSERT_TRUE(probed.parse(probe(output)));
    std::vector<std::string> streams;
    for (int i = 0; i < probed.count("streams"); ++i) {
        const std::string stream = "streams[" + std::to_string(i) + "]";
        streams.push_back(probed.get_text(stream + ".codec_type") + " " +
                          probed.get_text(stream + ".codec_name") + " " +
                          probed.get_text(stream + ".tags.language") + " " +
                          probed.get_text(stream + ".disposition.attached_pic"));
    }
    EXPECT_EQ(streams, GetParam().streams);
    ASSERT_EQ(probed.count("chapters"), 2);
    EXPECT_EQ(probed.get_text("chapters[0].tags.title"), title);
    EXPECT_EQ(probed.get_text("chapters[0].start_time"), "0.000000");
    EXPECT_EQ(probed.get_text("chapters[0].end_time"), "1.000000");
    EXPECT_EQ(probed.get_text("chapters[1].tags.title"), "正片");
    EXPECT_EQ(probed.get_text("chapters[1].end_time"), "2.000000");
    // ffmpeg reads an escaped line break back as a CR LF pair.
    for (const auto& [key, value] : metadata.tags)
        EXPECT_EQ(without_carriage_returns(format_tag(probed, key)),
                  key == "description"
                      ? "简介\n\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=5\ntitle=假\n[CHAPTER]"
                      : value)
            << key;
}

INSTANTIATE_TEST_SUITE_P(
    Containers, MergeExtrasIn,
    ::testing::Values(ExtrasContainer{"out.mp4",
                                      {"video mpeg4 und 0", "audio aac und 0",
                                       "subtitle mov_text chi 0", "subtitle mov_text eng 0",
                                       "data bin_data eng 0", "video png  1"}},
                      ExtrasContainer{"out.mkv",
                                      {"video mpeg4  0", "audio aac  0", "subtitle subrip chi 0",
                                       "subtitle subrip eng 0", "video png  1"}}),
    [](const auto& info) { return std::string(info.param.output).substr(4); });

TEST(MergeExtras, TrackLanguagesFromLanguageTags)
{
    const std::pair<const char*, const char*> languages[] = {
        {"zh-CN", "chi"}, {"zh-Hans", "chi"}, {"ai-zh", "chi"}, {"en-US", "eng"}, {"ai-en", "eng"},
        {"ja", "jpn"},    {"es", "spa"},      {"xx-YY", "und"}, {"", "und"}};
    for (const auto& [tag, code] : languages)
        EXPECT_EQ(iso639_2_of(tag), code) << tag;
}

// A download leaves its subtitles beside the video and its cover and metadata beside its
// streams; the merge finds them, and another video's subtitles are not among them.
TEST(MergeExtras, TheExtrasADownloadLeftAreFoundBesideIt)
{
    TempDir files;
    const auto at = [&files](const char* name) { return (files / name).string(); };
    std::filesystem::create_directory(files / "temp");
    for (const char* name : {"a.zh-CN.srt", "a.ai-zh.srt", "a.b.en.srt", "b.en.srt", "a.srt",
                             "temp/1.cover.png", "temp/1.ffmetadata"})
        ASSERT_TRUE(write_file(at(name), "x"));
    const MergeExtras found = merge_extras_beside(at("a.mp4"), at("temp/1"));
    EXPECT_EQ(found, (MergeExtras{
                         {{at("a.ai-zh.srt"), "chi", "ai-zh"}, {at("a.zh-CN.srt"), "chi", "zh-CN"}},
                         at("temp/1.cover.png"),
                         at("temp/1.ffmetadata")}));
    remove_merge_side_files(at("temp/1"));
    EXPECT_EQ(merge_extras_beside(at("a.mp4"), at("temp/1")).metadata_file, "");
    EXPECT_TRUE(std::filesystem::is_empty(files / "temp"));
    EXPECT_EQ(merge_extras_beside(at("c.mp4"), at("temp/2")), MergeExtras{});
}
