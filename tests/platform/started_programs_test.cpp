/*
 * Checks that each way the program starts another process passes the new process only the standard
 * streams: a watched child, a detached start, opening an address, showing a folder and a media
 * merge. Each case makes one fake program, holds an extra descriptor open without close-on-exec,
 * starts the fake and waits until it has run. The fake records the descriptor numbers it saw, and
 * these must equal a fixed list. The merge is kept past its loop pass and polled at the end so it
 * finishes before the test's folder is removed.
 */
#include "download/media_merge.h"
#include "platform/child_process.h"
#include "platform/process_control.h"
#include "platform/shell.h"
#include "platform/show_in_folder.h"
#include "support/fake_programs.h"
#include "support/qt_test_application.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A descriptor this process holds without close-on-exec, as a library's own might be.
class InheritableDescriptor
{
public:
    // A plain open with no O_CLOEXEC leaves the descriptor inheritable across exec; a failed open
    // yields -1, which the test asserts against before starting anything.
    InheritableDescriptor() : descriptor_(::open("/dev/null", O_RDONLY)) {}
    ~InheritableDescriptor() { ::close(descriptor_); }
    // Copies are deleted so the one descriptor is closed exactly once, by the one owner.
    InheritableDescriptor(const InheritableDescriptor&) = delete;
    InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;

    int number() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

TEST(StartedPrograms, GetOnlyTheStandardStreams)
{
    ensure_qt_application();
    TempDir files;
    struct Case
    {
        const char* program;
        // Starts `program`, which FakePrograms made, by its full path or by its name.
        std::function<void(const std::string& path)> start;
    };
    // Declared outside the cases so the merge outlives its loop pass and can be polled once the
    // loop is done.
    std::unique_ptr<MediaMerge> merge;
    const Case cases[] = {
        {"child",
         [](const std::string& path) {
             // The end of the child is watched with an empty handler, so the start goes through
             // the same watching path the program uses.
             on_child_end(start_child({{path}, {}, false}), {});
         }},
        {"updater",
         [&](const std::string& path) {
             start_detached(path, {"Automatic"}, files.path().string());
         }},
        {"xdg-open", [](const std::string&) { shell_open("https://example.invalid/", {}); }},
        {"dbus-send", [&](const std::string&) { show_in_folder(files.path().string(), {}); }},
        {"ffmpeg",
         [&](const std::string& path) {
             merge = std::make_unique<MediaMerge>(path, (files / "v.mp4").string(),
                                                  (files / "a.mp3").string(),
                                                  (files / "out.mp4").string());
         }},
    };
    for (const auto& c : cases) {
        // A fresh set of fakes for each case keeps each case's record of runs and descriptors
        // apart from the others.
        FakePrograms programs;
        const std::string path = programs.add(c.program, 0);
        // Opened after the fake exists and before the start, so the descriptor is open at the
        // moment the program is launched.
        const InheritableDescriptor held;
        ASSERT_GE(held.number(), 0);
        c.start(path);
        // Streaming the program name labels a failure with the case that caused it.
        ASSERT_TRUE(pump_events_until([&] { return programs.ran(c.program); })) << c.program;
        EXPECT_EQ(programs.descriptors(c.program), "0\n1\n2\n3\n") << c.program;
    }
    // Only the ffmpeg case sets the merge, and it always runs, so the pointer is set by this
    // point.
    ASSERT_TRUE(pump_events_until([&] { return merge->poll() != MediaMerge::State::Running; }));
}
