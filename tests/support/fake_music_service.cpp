/*
 * Serves a fake music-search service for tests: the constructor registers three handlers on the
 * test HTTP server, starts it, and gives page 1 the recorded search fixture. A POST to "/" is
 * recorded, waits while answers are held, and is answered with the body stored for its page. Every
 * stored body first passes through localised, which moves its addresses under "<base>/hosts/", so
 * picture and download addresses reach the other two handlers. All shared state is guarded by
 * mutex_.
 */
#include "support/fake_music_service.h"

#include "support/test_picture.h"

#include <fstream>
#include <iterator>

FakeMusicService::FakeMusicService()
{
    server_.server().Post("/", [this](const httplib::Request& request,
                                      httplib::Response& response) {
        // A POST without a "page" parameter asks for page 0, which has no answer unless one is
        // set, so it gets the empty-result fixture.
        const int page = request.has_param("page") ? std::stoi(request.get_param_value("page")) : 0;
        std::string body;
        {
            std::unique_lock lock(mutex_);
            searches_.push_back({request.method, request.path, request.headers, request.body});
            // The search is recorded before the wait, so searches() already lists a held search
            // while its answer still waits.
            released_.wait(lock, [this] { return !holding_; });
            const auto found = answers_.find(page);
            body = found != answers_.end() ? found->second
                                           : localised(fixture("music_search_empty_result.json"));
        }
        response.set_content(body, "application/json");
    });
    server_.server().Get("/hosts/(img[^/]*)/.*",
                         [](const httplib::Request&, httplib::Response& response) {
                             response.set_content(test_picture(90), "image/png");
                         });
    server_.server().Get("/hosts/(antiserver[^/]*)/.*",
                         [this](const httplib::Request&, httplib::Response& response) {
                             const std::lock_guard lock(mutex_);
                             response.status = 302;
                             response.set_header("location", download_target_);
                         });
    server_.start();
    // Page 1 defaults to the recorded search; set_answer rewrites its addresses with this server's
    // base URL.
    set_answer(1, fixture("music_search.json"));
}

FakeMusicService::~FakeMusicService()
{
    // A held answer would keep the server from stopping.
    release_answers();
}

void FakeMusicService::hold_answers()
{
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void FakeMusicService::release_answers()
{
    {
        const std::lock_guard lock(mutex_);
        holding_ = false;
    }
    // Waiting handlers recheck holding_ under the lock when woken, so notifying after the lock is
    // released is enough.
    released_.notify_all();
}

std::string FakeMusicService::fixture(const std::string& name)
{
    std::ifstream in(std::string(TARNEL_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FakeMusicService::localised(const std::string& body) const
{
    // Only the JSON-escaped spelling "http:\/\/" is matched; an address written with plain slashes
    // is left as it is.
    const std::string from = "http:\\/\\/";
    const std::string to = base_url() + "/hosts/";
    std::string result = body;
    // The search resumes past the inserted text, so nothing just written is examined again.
    for (auto at = result.find(from); at != std::string::npos;
         at = result.find(from, at + to.size()))
        result.replace(at, from.size(), to);
    return result;
}

void FakeMusicService::set_answer(int page, const std::string& body)
{
    const std::string moved = localised(body);
    const std::lock_guard lock(mutex_);
    answers_[page] = moved;
}

void FakeMusicService::set_download_target(const std::string& url)
{
    const std::lock_guard lock(mutex_);
    download_target_ = url;
}

std::vector<RecordedRequest> FakeMusicService::searches() const
{
    const std::lock_guard lock(mutex_);
    return searches_;
}
