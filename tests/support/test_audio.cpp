/*
 * Makes audio files with the ffmpeg program and serves them from a test server. made_ maps each
 * served name to its file; make and put fill it under mutex_ while the server's thread reads it.
 */
#include "support/test_audio.h"

#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::string read_whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Spawns the command found on PATH with this process's environment and waits for it; a failed
// spawn, a death by signal or a non-zero exit throws.
void run(std::vector<std::string> arguments)
{
    // These pointers point into `arguments`, held by value, so they stay valid until the child has
    // been waited for.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("ffmpeg could not be started");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("ffmpeg failed");
}

} // namespace

TestAudio::TestAudio()
{
    server_.server().Get("/(.+)",
                         [this](const httplib::Request& request, httplib::Response& response) {
                             std::string file;
                             {
                                 const std::lock_guard lock(mutex_);
                                 // The file is read again on each request, so a later put of the
                                 // same name is served at once.
                                 const auto found = made_.find(request.matches[1].str());
                                 if (found != made_.end())
                                     file = found->second;
                             }
                             if (file.empty()) {
                                 response.status = 404;
                                 return;
                             }
                             // cpp-httplib answers a Range request with the part asked for.
                             response.set_content(read_whole(file), "application/octet-stream");
                         });
    server_.start();
}

std::string TestAudio::make(const AudioSpec& spec)
{
    const std::string target = path(spec.name);
    {
        const std::lock_guard lock(mutex_);
        // A name already in made_, whether from make or from put, returns its path without running
        // ffmpeg.
        if (made_.count(spec.name) != 0)
            return target;
    }
    // With rate 44100 and 1.0 seconds, the input reads
    // "sine=frequency=440:sample_rate=44100:duration=1.000000"; ffmpeg picks the output format
    // from the target's extension.
    run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=" + std::to_string(spec.rate) +
             ":duration=" + std::to_string(spec.seconds),
         "-ac", std::to_string(spec.channels), target});
    const std::lock_guard lock(mutex_);
    made_.emplace(spec.name, target);
    return target;
}

void TestAudio::put(const std::string& name, const std::string& bytes)
{
    std::ofstream(path(name), std::ios::binary) << bytes;
    const std::lock_guard lock(mutex_);
    made_[name] = path(name);
}
