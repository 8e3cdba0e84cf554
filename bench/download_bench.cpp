// Downloads a 512 MB file from a Range-capable server on 127.0.0.1 through DownloadEngine, with
// aria2c at the engine's connection count and at one connection, and with curl, and prints the
// times and the ratios of our time to theirs.
#include "data/run_directory.h"
#include "download/download_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <httplib.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t file_size = std::size_t{512} * 1024 * 1024;
constexpr int runs = 5;
constexpr std::size_t write_size = 1024 * 1024;

// Bytes that differ at every offset, so a misplaced range shows in the check.
std::string make_content()
{
    std::string bytes(file_size, '\0');
    for (std::size_t i = 0; i < file_size; i += 8) {
        const std::uint64_t word = (i / 8) * 0x9E3779B97F4A7C15ULL;
        std::memcpy(bytes.data() + i, &word, 8);
    }
    return bytes;
}

class FileServer
{
public:
    explicit FileServer(const std::string& content)
    {
        // Enough workers for every connection of every peer.
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.Get("/file.bin", [&content](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                content.size(), "application/octet-stream",
                [&content](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    return sink.write(content.data() + offset, std::min(length, write_size));
                });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FileServer()
    {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file.bin"; }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program with its argument vector and waits for it; true when it exited with 0.
bool run_program(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool file_matches(const fs::path& path, const std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(content.size(), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in.gcount() == static_cast<std::streamsize>(content.size()) && bytes == content &&
           in.peek() == std::char_traits<char>::eof();
}

// One way of downloading the file and its run times.
struct Peer
{
    Peer(std::string peer_name, std::function<bool()> run)
        : name(std::move(peer_name)), download(std::move(run))
    {}

    std::string name;
    std::function<bool()> download;
    std::vector<double> times;
    bool ok = true;

    double median() const
    {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// Runs every peer once per round, in turn, so that a change in the machine's load reaches all
// of them alike; each run starts without the file.
void run_rounds(std::vector<Peer*>& peers, const fs::path& file, const std::string& content)
{
    for (int round = 0; round < runs; ++round) {
        for (Peer* peer : peers) {
            fs::remove(file);
            fs::remove(file.string() + ".aria2");
            const auto start = std::chrono::steady_clock::now();
            const bool done = peer->download();
            peer->times.push_back(seconds_since(start));
            peer->ok = peer->ok && done && file_matches(file, content);
        }
    }
    fs::remove(file);
}

void print(const Peer& peer)
{
    std::printf("%-28s %7.3f s  %7.1f MB/s%s\n", peer.name.c_str(), peer.median(),
                static_cast<double>(file_size) / 1048576.0 / peer.median(),
                peer.ok ? "" : "  (FAILED)");
}

} // namespace

int main()
{
    const std::string content = make_content();
    FileServer server(content);
    const fs::path folder =
        fs::temp_directory_path() / ("tarnel_download_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "file.bin";

    // The bench programs live in bench/ beside the run directory bin/.
    DownloadEngine engine(run_directory() + "/../bin/libxldl.so");
    if (!engine.init()) {
        std::fprintf(stderr, "the download engine did not start\n");
        return 1;
    }
    // The engine's connection count, seen in its status while it downloads.
    int connections = 0;
    Peer ours{"tarnel (DownloadEngine)", [&] {
                  TaskRequest request;
                  request.url = server.url();
                  request.file_name = file.filename().string();
                  request.save_dir = folder.string() + "/";
                  request.no_auto_rename = true;
                  request.resume = true;
                  const int handle = engine.create_task(DownloadEngine::build_param(request));
                  engine.start_task(handle);
                  TaskStatus status = engine.query_task(handle);
                  while (status.state != 4 && status.state != 1 && status.state != 0) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                      status = engine.query_task(handle);
                      connections = std::max(connections, status.sources_used);
                  }
                  engine.delete_task(handle);
                  return status.state == 4;
              }};
    const auto aria2c = [&](const int* count) {
        return [&, count] {
            const std::string n = std::to_string(*count);
            return run_program({"aria2c", "--no-conf", "-q", "--file-allocation=none",
                                "--allow-overwrite=true", "--auto-file-renaming=false", "-x", n,
                                "-s", n, "-k", "1M", "-d", folder.string(), "-o",
                                file.filename().string(), server.url()});
        };
    };
    const int one = 1;
    Peer aria2c_same{"aria2c, same connections", aria2c(&connections)};
    Peer aria2c_one{"aria2c, 1 connection", aria2c(&one)};
    Peer curl{"curl", [&] {
                  return run_program({"curl", "-s", "-f", "-o", file.string(), server.url()});
              }};
    // Our run comes first in each round, so the connection count is known before aria2c's.
    std::vector<Peer*> peers = {&ours, &aria2c_same, &aria2c_one, &curl};
    run_rounds(peers, file, content);
    fs::remove_all(folder);

    std::printf("download of 512 MB over 127.0.0.1, median of %d runs\n", runs);
    std::printf("engine connections: %d\n", connections);
    for (const Peer* peer : peers)
        print(*peer);
    std::printf("ratio download_512mb tarnel/aria2c_same %.3f\n",
                ours.median() / aria2c_same.median());
    std::printf("ratio download_512mb tarnel/aria2c_one %.3f\n",
                ours.median() / aria2c_one.median());
    std::printf("ratio download_512mb tarnel/curl %.3f\n", ours.median() / curl.median());
    return ours.ok && aria2c_same.ok && aria2c_one.ok && curl.ok ? 0 : 1;
}
