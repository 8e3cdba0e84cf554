// Fetches a body that never ends from a server on 127.0.0.1 with each web transport, into memory
// at the answer limit and the wallpaper limit and into a file at the file limit, and prints how far
// the process's peak resident memory grew before the fetch was refused. The ratio lines divide
// that growth by the request's byte limit: a transport that holds no more than the limit allows
// stays near 1, one that writes to a file near 0.
//
// Each case runs in a fresh process of this program, so that no case pays for the memory another
// left mapped, or for work a transport's threads still do after an earlier case.
#include "net/web_fetch.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t mebibyte = 1024 * 1024;
constexpr std::size_t block_bytes = 64 * 1024;

// Serves "/endless", a chunked body of blocks that goes on until the client hangs up, and
// "/small", a short answer that makes each transport set itself up before it is measured.
class EndlessServer
{
public:
    EndlessServer()
    {
        server_.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                    static const std::string block(block_bytes, 'y');
                    return sink.write(block.data(), block.size());
                });
        });
        server_.Get("/small", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("small", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~EndlessServer()
    {
        server_.stop();
        thread_.join();
    }
    EndlessServer(const EndlessServer&) = delete;
    EndlessServer& operator=(const EndlessServer&) = delete;

    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

// A "Vm...:" figure of /proc/self/status in bytes.
std::size_t status_bytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stoull(line.substr(name.size() + 1)) * 1024;
    }
    return 0;
}

// Gives freed memory back and starts a new peak from the present resident size.
std::size_t reset_peak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return status_bytes("VmRSS");
}

struct Case
{
    const char* name;
    WebTransport transport;
    std::size_t limit;
    bool to_file;
};

const Case cases[] = {
    {"endless_body_rss_curl", WebTransport::Curl, answer_byte_limit, false},
    {"endless_body_rss_qt", WebTransport::Qt, answer_byte_limit, false},
    {"endless_body_rss_curl_64mib", WebTransport::Curl, 64 * mebibyte, false},
    {"endless_body_rss_qt_64mib", WebTransport::Qt, 64 * mebibyte, false},
    {"endless_body_rss_curl_file", WebTransport::Curl, file_byte_limit, true},
    {"endless_body_rss_qt_file", WebTransport::Qt, file_byte_limit, true},
};

// Measures one case in this process and prints its figure and ratio lines.
int run_case(int argc, char** argv, const Case& measured)
{
    QCoreApplication qt(argc, argv);
    init_web_requests();
    const EndlessServer server;
    WebRequest warm_up{server.url("/small")};
    web_fetch(warm_up, measured.transport);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnel-endless-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    const std::size_t before = reset_peak();
    const auto start = std::chrono::steady_clock::now();
    WebRequest request{server.url("/endless")};
    request.max_bytes = measured.limit;
    if (measured.to_file)
        request.destination_file = (folder / "endless").string();
    const WebResponse response = web_fetch(request, measured.transport);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::size_t peak = status_bytes("VmHWM");
    std::filesystem::remove_all(folder);

    const double growth = static_cast<double>(peak > before ? peak - before : 0);
    const bool refused = !response.ok() && response.error.find("longer than") != std::string::npos;
    std::printf("%s: limit %zu MiB%s, peak RSS growth %.1f MiB, %.2f s, %s\n", measured.name,
                measured.limit / mebibyte, measured.to_file ? " to a file" : "", growth / mebibyte,
                took.count(), refused ? "refused" : ("NOT REFUSED: " + response.error).c_str());
    std::printf("ratio %s tarnel/limit %.3f\n", measured.name,
                growth / static_cast<double>(measured.limit));
    return refused ? 0 : 1;
}

int run_in_child(const char* program, const Case& measured)
{
    std::fflush(stdout);
    char* arguments[] = {const_cast<char*>(program), const_cast<char*>(measured.name), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0)
        return 1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        for (const Case& measured : cases) {
            if (std::string(argv[1]) == measured.name)
                return run_case(argc, argv, measured);
        }
        return 2;
    }
    int failures = 0;
    for (const Case& measured : cases)
        failures += run_in_child("/proc/self/exe", measured) != 0 ? 1 : 0;
    return failures == 0 ? 0 : 1;
}
