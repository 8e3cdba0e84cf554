#pragma once

#include "support/test_http_server.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The five live music platforms on one server on 127.0.0.1: every host of every platform is
// base_url(), each answering on its own paths. NetEase and QQ answer with the recorded answers of
// tests/fixtures/music/ (their "http://" addresses moved under "<base>/hosts/"); Kugou, Kuwo and
// Migu, for which nothing was recorded under a free licence, answer small answers of the shapes
// their adapters read. Every free song plays the audio at set_audio's address; pictures under
// "/hosts/" answer a small PNG.
class FakeMusicPlatforms
{
public:
    FakeMusicPlatforms();
    FakeMusicPlatforms(const FakeMusicPlatforms&) = delete;
    FakeMusicPlatforms& operator=(const FakeMusicPlatforms&) = delete;

    std::string base_url() const { return server_.base_url(); }
    // The audio address every free song gets.
    void set_audio(const std::string& url);
    // Requests whose path starts with `path` (and whose body holds `body_part`) are answered with
    // `status` and `body` instead.
    void set_answer(const std::string& path, int status, const std::string& body,
                    const std::string& body_part = "");
    // Every answer waits this long before it is sent.
    void set_delay(std::chrono::milliseconds delay);

    std::vector<RecordedRequest> requests() const;
    // The most requests that were being answered at the same time.
    int most_in_flight() const;

    static std::string fixture(const std::string& name);

    // The first song of the recorded NetEase search, as the fake's song details answer it.
    static constexpr const char* netease_first_id = "2724692015";
    // The first song of the recorded QQ search.
    static constexpr const char* qq_first_mid = "002DuMJE0E9YSa";

private:
    struct Override
    {
        std::string body_part;
        int status = 200;
        std::string body;
    };

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Serves `method` ("GET" or "POST") requests of `pattern` with `handler`, after the recording,
    // the delay and the answers set instead.
    void on(const char* method, const std::string& pattern, Handler handler);
    void add_netease();
    void add_qq();
    void add_kugou();
    void add_kuwo();
    void add_migu();
    void answer_json(const std::string& path, const std::string& body);
    std::string localised(const std::string& body) const;
    std::string audio() const;

    const std::vector<std::string> netease_ids_;
    mutable std::mutex mutex_;
    std::string audio_;
    // The NetEase address answer for audio_.
    std::string netease_addresses_;
    std::multimap<std::string, Override> overrides_;
    std::chrono::milliseconds delay_{0};
    std::vector<RecordedRequest> requests_;
    int in_flight_ = 0;
    int most_in_flight_ = 0;
    // Last, so the server stops before the state its handlers read goes away.
    TestHttpServer server_;
};
