#include "download/media_merge.h"
#include "platform/child_process.h"
#include "support/fake_programs.h"
#include "support/qt_test_application.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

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
