#pragma once

#include "support/test_http_server.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A music-parsing service on 127.0.0.1: a form POST to "/" is answered with the body set for the
// page it asks for (the fixture music_search.json unless set otherwise; the empty-result fixture
// for pages without one). Every "http://" address inside an answer is moved under
// "<base>/hosts/", where picture addresses ("img...") answer a small PNG and download addresses
// ("antiserver...") redirect, with a lower-case "location" header, to the download target.
class FakeMusicService
{
public:
    FakeMusicService();
    ~FakeMusicService();
    FakeMusicService(const FakeMusicService&) = delete;
    FakeMusicService& operator=(const FakeMusicService&) = delete;

    std::string base_url() const { return server_.base_url(); }
    // The answer to result page `page`, its addresses moved as above.
    void set_answer(int page, const std::string& body);
    void set_download_target(const std::string& url);
    // Searches are recorded as they arrive, but answered only once the answers are released.
    void hold_answers();
    void release_answers();
    // The searches received, in order.
    std::vector<RecordedRequest> searches() const;

    static std::string fixture(const std::string& name);

private:
    std::string localised(const std::string& body) const;

    mutable std::mutex mutex_;
    std::map<int, std::string> answers_;
    std::string download_target_;
    bool holding_ = false;
    std::condition_variable released_;
    std::vector<RecordedRequest> searches_;
    // Last, so the server stops, its handlers done, before the state they read goes away: a
    // released answer may still be read after its client gave up.
    TestHttpServer server_;
};
