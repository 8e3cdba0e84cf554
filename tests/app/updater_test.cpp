/*
 * Tests how the program decides at start-up between opening its start window and updating, and how
 * `run_updater` fetches, checks and starts an updater in a run folder. `ContentTree` serves files
 * to a `ContentService` over both file and HTTP bases and counts requests. A shell script stands
 * in for the updater and records the arguments it was started with, so the tests can see when it
 * ran. The cases cover the version comparison, digest matching (an updater is only written or
 * started when its upper-case MD5 matches), leftover files and ending only the run folder's own
 * running updater.
 */
#include "app/updater.h"
#include "data/md5.h"
#include "services/content_service.h"
#include "support/content_tree.h"

#include <chrono>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// A stand-in updater that writes its arguments, one a line, to "UpDate.args" beside itself. It
// ignores SIGTERM so that another test ending updaters cannot cut it short.
const std::string test_updater = "#!/bin/sh\n"
                                 "trap '' TERM\n"
                                 "printf '%s\\n' \"$@\" > \"$0.args.part\"\n"
                                 "mv \"$0.args.part\" \"$0.args\"\n";

// The arguments the stand-in updater was started with; empty when it did not run in time.
std::string updater_arguments(const TempDir& run)
{
    const fs::path args = run / "UpDate.args";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(args) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return file_text(args);
}

// The names in the run folder besides the updater and what the stand-in writes.
std::vector<std::string> other_files(const TempDir& run)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.path())) {
        const std::string name = entry.path().filename().string();
        // The prefix covers "UpDate", "UpDate.args" and "UpDate.args.part". Any other name is a
        // file that `run_updater` left behind, such as a partial download.
        if (!name.starts_with("UpDate"))
            names.push_back(name);
    }
    return names;
}

void install_updater(const TempDir& run, const std::string& bytes)
{
    const fs::path path = run / "UpDate";
    std::ofstream(path, std::ios::binary) << bytes;
    // Setting owner_all gives read, write and execute, so the installed copy can be started just
    // as a downloaded one would be.
    fs::permissions(path, fs::perms::owner_all);
}

} // namespace

TEST(StartDecision, ComparesTheOwnVersionWithTheService)
{
    // `latest` is written to values/version.txt. The three expected fields are compared with the
    // decision for the own version "1.0.2109.9".
    struct Case
    {
        const char* name;
        const char* latest; // nullptr: the service has no "version"
        bool open_window;
        const char* md5;
        const char* address;
    };
    // The versions are compared as text. For example, "1.0.2109.10" is not newer than "1.0.2109.9"
    // because '1' < '9', so the start window opens. "1.0.2110" is newer because '1' > '0' at the
    // seventh character. Only when the service's version is newer are the digest and address
    // filled in. With no version at all, neither the window nor an update is chosen.
    const Case cases[] = {
        {"same version", "1.0.2109.9", true, "", ""},
        {"text comparison: 9 > 10", "1.0.2109.10", true, "", ""},
        {"newer release", "1.0.2110.0", false, "ABC", "files/UpDate"},
        {"three parts", "1.0.2110", false, "ABC", "files/UpDate"},
        {"unreachable", nullptr, false, "", ""},
    };
    for (const auto& c : cases) {
        ContentTree tree;
        // Values carry a trailing newline, and the expected "ABC" and "files/UpDate" show it is
        // trimmed.
        tree.put("functions/Get_Update/_.txt", "ABC\n");
        tree.put("values/updateurl.txt", "files/UpDate\n");
        if (c.latest != nullptr)
            tree.put("values/version.txt", std::string(c.latest) + "\n");
        const StartDecision decision = decide_start(ContentService(tree.http_base()), "1.0.2109.9");
        EXPECT_EQ(decision.open_start_window, c.open_window) << c.name;
        EXPECT_EQ(decision.updater_md5, c.md5) << c.name;
        EXPECT_EQ(decision.updater_address, c.address) << c.name;
    }
}

TEST(Updater, OlderCopyDownloadsAndStartsTheUpdater)
{
    ContentTree tree;
    tree.put("values/version.txt", "1.0.2110.0");
    tree.put("values/updateurl.txt", "files/UpDate");
    tree.put("functions/Get_Update/_.txt", md5_hex(test_updater));
    tree.put("files/UpDate", test_updater);
    // The same download must work over a file base and an HTTP base, each into a fresh run folder.
    for (const std::string& base : {tree.file_base(), tree.http_base()}) {
        TempDir run;
        const ContentService service(base);
        const StartDecision decision = decide_start(service, "1.0.2109.9");
        ASSERT_FALSE(decision.open_start_window) << base;

        EXPECT_TRUE(run_updater(service, decision.updater_md5, decision.updater_address,
                                run.path().string()))
            << base;
        // A started updater receives the single argument "Automatic".
        EXPECT_EQ(updater_arguments(run), "Automatic\n") << base;
        EXPECT_EQ(file_text(run / "UpDate"), test_updater) << base;
        const auto perms = fs::status(run / "UpDate").permissions();
        // The downloaded updater must be left executable by its owner.
        EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << base;
    }
}

TEST(Updater, WritesOnlyAnUpdaterWithTheExpectedDigest)
{
    const std::string old_updater = test_updater + "# old\n";
    struct Case
    {
        const char* name;
        bool installed; // an older updater is already in place
        std::string expected_md5;
        int downloads;
        bool started;
        std::string left_on_disk;
    };
    // `md5_hex` yields upper case by default, and the expected digest must match that form
    // exactly. When the installed copy already matches, nothing is downloaded and the old copy is
    // started. With an empty digest, nothing is downloaded or started, even if a copy is
    // installed. A wrong digest costs one download but nothing is written, and an installed copy
    // stays unstarted.
    const Case cases[] = {
        {"wrong digest, none installed", false, std::string(32, 'A'), 1, false, ""},
        {"wrong digest keeps the old one unstarted", true, std::string(32, 'A'), 1, false,
         old_updater},
        {"lower-case digest never matches", false, md5_hex(test_updater, false), 1, false, ""},
        {"installed one is current", true, md5_hex(old_updater), 0, true, old_updater},
        {"no digest starts no old one", true, "", 0, false, old_updater},
        {"no digest and none installed", false, "", 0, false, ""},
    };
    for (const auto& c : cases) {
        ContentTree tree;
        tree.put("files/UpDate", test_updater);
        TempDir run;
        if (c.installed)
            install_updater(run, old_updater);

        const bool started = run_updater(ContentService(tree.http_base()), c.expected_md5,
                                         "files/UpDate", run.path().string());

        EXPECT_EQ(started, c.started) << c.name;
        EXPECT_EQ(tree.requests("files/UpDate"), c.downloads) << c.name;
        EXPECT_EQ(file_text(run / "UpDate"), c.left_on_disk) << c.name;
        // Even a rejected download must leave no temporary file in the run folder.
        EXPECT_EQ(other_files(run), std::vector<std::string>{}) << c.name;
        if (c.started) {
            EXPECT_EQ(updater_arguments(run), "Automatic\n") << c.name;
        }
    }
}

TEST(Updater, UnreachableServiceStartsNoUpdater)
{
    TempDir run;
    install_updater(run, test_updater);
    // A file base pointing at a folder that does not exist makes every request fail.
    const ContentService dead("file://" + (run / "missing").string() + "/");
    // This is called without an own version. With the service unreachable, there is no window and
    // no digest.
    const StartDecision decision = decide_start(dead);
    ASSERT_FALSE(decision.open_start_window);
    ASSERT_TRUE(decision.updater_md5.empty());

    EXPECT_FALSE(
        run_updater(dead, decision.updater_md5, decision.updater_address, run.path().string()));
    EXPECT_EQ(file_text(run / "UpDate"), test_updater);
}

// Only a running copy of the run directory's own updater is ended; programs elsewhere that carry
// the updater's name, in any case, keep running.
TEST(Updater, EndsOnlyTheRunDirectorysUpdater)
{
    TempDir run;
    TempDir elsewhere;
    struct Case
    {
        const char* name;
        fs::path program;
        bool ended;
        pid_t pid = 0;
    };
    Case cases[] = {
        {"the run directory's updater", run / "UpDate", true},
        {"a program named update", elsewhere / "update", false},
        {"an updater of another folder", elsewhere / "UpDate", false},
    };
    for (auto& c : cases) {
        // Each program is a copy of /bin/sleep under the tested name and path, so that only its
        // path and the case of its name tell them apart.
        fs::copy_file("/bin/sleep", c.program);
        const std::string program = c.program.string();
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
        ASSERT_EQ(posix_spawn(&c.pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    }

    // Even with an empty digest, which starts nothing and returns false, the run folder's running
    // updater is ended first.
    EXPECT_FALSE(run_updater(ContentService("file://" + (run / "none").string() + "/"), "", "",
                             run.path().string()));

    // run_updater returns once the processes it ends are gone.
    for (auto& c : cases) {
        int status = 0;
        // Only the process expected to end gets a blocking wait. For the others, WNOHANG returns 0
        // while they still run.
        const pid_t waited = waitpid(c.pid, &status, c.ended ? 0 : WNOHANG);
        if (c.ended) {
            EXPECT_EQ(waited, c.pid) << c.name;
            EXPECT_TRUE(WIFSIGNALED(status)) << c.name;
        } else {
            EXPECT_EQ(waited, 0) << c.name << " was ended";
            // Survivors are killed and reaped so that no sleep outlives the test.
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &status, 0);
        }
    }
}
