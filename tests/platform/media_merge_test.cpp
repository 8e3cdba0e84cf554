#include "download/media_merge.h"
#include "download/mp4_sample_format.h"
#include "platform/child_process.h"
#include "support/fake_programs.h"
#include "support/media_probe.h"
#include "support/qt_test_application.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// A one-second video-only MP4 made by ffmpeg; true when it was made.
bool make_video(const std::string& path)
{
    const pid_t maker =
        start_child({{"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc=size=64x48:rate=5", "-t", "1", "-c:v", "mpeg4", "-f", "mp4", path},
                     {},
                     false});
    int status = 0;
    return maker > 0 && waitpid(maker, &status, 0) == maker && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Runs ffmpeg with `arguments` after its quiet options; true when it succeeded.
bool run_ffmpeg(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-y"});
    const pid_t maker = start_child({arguments, {}, false});
    int status = 0;
    return maker > 0 && waitpid(maker, &status, 0) == maker && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A one-second stream in the site's form (fragmented MP4, one track) encoded by `encoder`.
bool make_stream(const std::string& path, bool video, const std::vector<std::string>& encoder)
{
    std::vector<std::string> arguments = {
        "-f", "lavfi", "-i", video ? "testsrc=size=64x48:rate=5" : "sine=sample_rate=48000",
        "-t", "1"};
    arguments.insert(arguments.end(), encoder.begin(), encoder.end());
    // E-AC-3 cannot start with an empty "moov": its first fragment goes into it.
    arguments.insert(arguments.end(),
                     {"-movflags", "frag_keyframe+default_base_moof", "-f", "mp4", path});
    return run_ffmpeg(arguments);
}

std::string dash_manifest(const std::string& segment)
{
    return "<?xml version=\"1.0\"?>\n"
           "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
           "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\" "
           "mediaPresentationDuration=\"PT1S\" minBufferTime=\"PT1S\">\n"
           "<Period><AdaptationSet mimeType=\"video/mp4\">"
           "<Representation id=\"1\" bandwidth=\"64000\">"
           "<BaseURL>" +
           segment + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
}

std::string hls_playlist(const std::string& segment)
{
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n"
           "#EXTINF:1.0,\n" +
           segment + "\n#EXT-X-ENDLIST\n";
}

} // namespace

// A stream file that holds a manifest or playlist naming a real MP4 file elsewhere is not read
// as one: the merge fails instead of copying the file it names.
TEST(MediaMerge, AStreamHoldingAManifestFailsAndFollowsNothing)
{
    ensure_qt_application();
    TempDir files;
    const std::string elsewhere = (files / "elsewhere.mp4").string();
    ASSERT_TRUE(make_video(elsewhere));
    const std::string video = (files / "1.mp4").string();
    const std::string audio = (files / "1.mp3").string();
    struct Case
    {
        const char* what;
        std::string stream;
        std::string content;
    };
    const Case cases[] = {
        {"manifest as the video stream", video, dash_manifest(elsewhere)},
        {"playlist as the video stream", video, hls_playlist(elsewhere)},
        {"manifest as the audio stream", audio, dash_manifest(elsewhere)},
        {"playlist as the audio stream", audio, hls_playlist(elsewhere)},
    };
    for (const auto& c : cases) {
        // Both streams are real MP4 files, then one is replaced by the manifest.
        for (const auto& stream : {video, audio})
            std::filesystem::copy_file(elsewhere, stream,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(c.stream, std::ios::trunc) << c.content;
        const std::string output = (files / "out.mp4").string();
        MediaMerge merge(ffmpeg_program(files.path().string()), video, audio, output);
        ASSERT_TRUE(pump_events_until([&] { return merge.poll() != MediaMerge::State::Running; }))
            << c.what;
        EXPECT_EQ(merge.poll(), MediaMerge::State::Failed) << c.what;
        EXPECT_FALSE(std::filesystem::exists(output)) << c.what;
    }
}

// The merged file's container follows the chosen audio, and HEVC in MP4 is tagged the way other
// players open it; the tags and containers are read back by ffprobe.
TEST(MediaMerge, HevcIsTaggedHvc1AndFlacAudioGoesIntoMatroska)
{
    ensure_qt_application();
    TempDir files;
    const std::string avc = (files / "avc.m4s").string();
    const std::string hevc = (files / "hevc.m4s").string();
    const std::string aac = (files / "aac.m4s").string();
    const std::string eac3 = (files / "eac3.m4s").string();
    const std::string flac = (files / "flac.m4s").string();
    ASSERT_TRUE(make_stream(avc, true, {"-c:v", "libx264", "-preset", "ultrafast"}));
    ASSERT_TRUE(make_stream(
        hevc, true,
        {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error"}));
    ASSERT_TRUE(make_stream(aac, false, {"-c:a", "aac"}));
    ASSERT_TRUE(make_stream(eac3, false, {"-c:a", "eac3"}));
    ASSERT_TRUE(make_stream(flac, false, {"-c:a", "flac", "-strict", "experimental"}));

    // The streams say what they hold; a file that is no MP4 says nothing.
    EXPECT_EQ(mp4_sample_format(avc), "avc1");
    EXPECT_EQ(mp4_sample_format(hevc), "hev1");
    EXPECT_EQ(mp4_sample_format(eac3), "ec-3");
    EXPECT_EQ(mp4_sample_format(flac), "fLaC");
    std::ofstream((files / "text.m4s").string()) << "#EXTM3U\n";
    EXPECT_EQ(mp4_sample_format((files / "text.m4s").string()), "");

    struct Case
    {
        const char* what;
        std::string video;
        std::string audio;
        const char* audio_id;
        std::string probe;
    };
    const Case cases[] = {
        {"AVC and AAC", avc, aac, "30280",
         "codec_name=h264\ncodec_tag_string=avc1\ncodec_name=aac\ncodec_tag_string=mp4a\n"
         "format_name=mov,mp4,m4a,3gp,3g2,mj2\n"},
        {"HEVC and Dolby", hevc, eac3, "30250",
         "codec_name=hevc\ncodec_tag_string=hvc1\ncodec_name=eac3\ncodec_tag_string=ec-3\n"
         "format_name=mov,mp4,m4a,3gp,3g2,mj2\n"},
        {"HEVC and Hi-Res", hevc, flac, "30251",
         "codec_name=hevc\ncodec_tag_string=[0][0][0][0]\ncodec_name=flac\n"
         "codec_tag_string=[0][0][0][0]\nformat_name=matroska,webm\n"},
    };
    for (const auto& c : cases) {
        const std::string output =
            (files / c.what).string() + merged_file_extension({"BV1", "1", "80", c.audio_id, "12"});
        MediaMerge merge(ffmpeg_program(files.path().string()), c.video, c.audio, output);
        ASSERT_TRUE(pump_events_until([&] { return merge.poll() != MediaMerge::State::Running; }))
            << c.what;
        ASSERT_EQ(merge.poll(), MediaMerge::State::Succeeded) << c.what;
        EXPECT_EQ(probed_streams(output), c.probe) << c.what;
    }
}
