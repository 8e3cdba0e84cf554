#pragma once

#include "support/faulty_answer.h"
#include "support/temp_dir.h"
#include "support/test_http_server.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

// A content-service tree in a temporary folder, reachable both through a file:// base and through
// an HTTP server on 127.0.0.1 that serves the same files, answers faultily below "faults/" (see
// the constructor) and counts the requests per path.
class ContentTree
{
public:
    ContentTree()
    {
        std::filesystem::create_directories(folder());
        server_.server().set_mount_point("/", folder().string());
        // Counted before the answer is written, so a client that has its answer finds it counted.
        server_.server().set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response&) {
                const std::lock_guard lock(mutex_);
                ++requests_[request.path];
                return httplib::Server::HandlerResponse::Unhandled;
            });
        // Faulty answers at "faults/<cut-short|error-page|endless>/<any name>".
        server_.server().Get(R"(/faults/(cut-short|error-page|endless)/.*)",
                             [](const httplib::Request& request, httplib::Response& response) {
                                 const std::string kind = request.matches[1];
                                 answer_faultily(response,
                                                 kind == "cut-short"    ? FaultyAnswer::CutShort
                                                 : kind == "error-page" ? FaultyAnswer::ErrorPage
                                                                        : FaultyAnswer::Endless);
                             });
        server_.start();
    }

    // Writes a file of the tree, creating its folders.
    void put(const std::string& relative, const std::string& bytes) const
    {
        const auto path = folder() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path folder() const { return dir_ / "Content"; }
    std::string file_base() const { return "file://" + folder().string() + "/"; }
    std::string http_base() const { return server_.base_url() + "/"; }
    std::string http_url(const std::string& relative) const { return http_base() + relative; }

    // How often the server was asked for `relative` (a path below the base, without "/").
    int requests(const std::string& relative) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = requests_.find("/" + relative);
        return found == requests_.end() ? 0 : found->second;
    }

private:
    // The server is stopped first, while the counts its threads write to still exist.
    TempDir dir_;
    mutable std::mutex mutex_;
    std::map<std::string, int> requests_;
    TestHttpServer server_;
};

// The whole content of a file, empty when it cannot be read.
inline std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
