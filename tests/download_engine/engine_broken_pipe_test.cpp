#include "download/download_engine.h"
#include "download_engine/engine_library.h"
#include "download_engine/engine_waits.h"
#include "download_engine/handshake_breaker.h"
#include "support/temp_dir.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Set in the environment of the copy of this test program that does the downloads.
constexpr const char* child_marker = "TARNEL_BROKEN_PIPE_CHILD";

bool broken_pipes_ignored()
{
    struct sigaction current
    {};
    sigaction(SIGPIPE, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// In a program that leaves SIGPIPE at its default: the engine library ignores it once started,
// and downloads from a host that resets every handshake fail with a reason while the program
// lives on.
void download_from_a_handshake_breaker()
{
    ASSERT_FALSE(broken_pipes_ignored()) << "the test program itself ignores SIGPIPE";
    DownloadEngine engine(engine_library_path());
    ASSERT_TRUE(engine.init());
    EXPECT_TRUE(broken_pipes_ignored()) << "the engine library leaves SIGPIPE fatal";
    HandshakeBreaker server;
    TempDir dir;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string name = "reset" + std::to_string(attempt) + ".bin";
        const TaskStatus end =
            download_to_end(engine, server.url(), dir.path().string() + "/", name);
        EXPECT_EQ(DownloadEngine::state_text(end), "错误") << name;
        EXPECT_EQ(DownloadEngine::fail_text(end), "安全连接失败") << name;
    }
    EXPECT_GE(server.handshakes_broken(), 3);
}

// Runs this test again in a new copy of the program with SIGPIPE set back to its default; the
// copy's exit status and what it printed.
std::pair<int, std::string> run_in_a_child(const std::string& test_name)
{
    TempDir dir;
    const std::string output = (dir / "child.txt").string();
    std::vector<std::string> environment = {std::string(child_marker) + "=1"};
    // GoogleTest's own settings (an output file, shards) belong to this run alone.
    for (char** entry = environ; *entry; ++entry)
        if (!std::string(*entry).starts_with("GTEST_"))
            environment.emplace_back(*entry);
    std::vector<char*> env;
    for (std::string& entry : environment)
        env.push_back(entry.data());
    env.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test_name;
    char* argv[] = {program.data(), filter.data(), nullptr};

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &files, &attributes, argv, env.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return {-1, "the test program could not be started again"};
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(output);
    std::ostringstream printed;
    printed << in.rdbuf();
    return {status, printed.str()};
}

TEST(EngineBrokenPipe, AHandshakeResetFailsTheTaskAndTheProgramLives)
{
    if (std::getenv(child_marker)) {
        download_from_a_handshake_breaker();
        return;
    }
    const auto [status, printed] =
        run_in_a_child("EngineBrokenPipe.AHandshakeResetFailsTheTaskAndTheProgramLives");
    const bool killed = WIFSIGNALED(status);
    ASSERT_FALSE(killed) << "killed by signal " << WTERMSIG(status) << "\n" << printed;
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    const int exit_code = WEXITSTATUS(status);
    EXPECT_EQ(exit_code, 0) << printed;
    EXPECT_NE(
        printed.find("[       OK ] EngineBrokenPipe.AHandshakeResetFailsTheTaskAndTheProgramLives"),
        std::string::npos)
        << printed;
}

} // namespace
