#pragma once

#include "data/file_paths.h"
#include "data/regex_matcher.h"
#include "support/fake_video_site.h"
#include "support/test_paths.h"
#include "videosite/video_site_client.h"

#include <string>

// A fake video site and a client of it with its own account record.
struct SiteUnderTest
{
    FakeVideoSite site;
    SiteAccount account;
    VideoSiteClient client{account, site.base_url(), site.base_url(), site.base_url()};
};

inline std::string fixture_text(const std::string& name)
{
    return read_file(fixture_path(name)).value_or("");
}

// The answer with every number written as a string, as the site sometimes sends them.
inline std::string numbers_as_strings(const std::string& answer)
{
    RegexMatcher numbers;
    numbers.execute(R"(([:\[,]\s*)(-?\d+(?:\.\d+)?)(?=\s*[,}\]]))", answer);
    std::string result;
    std::size_t copied = 0;
    for (int n = 1; n <= numbers.match_count(); ++n) {
        int position = 0;
        const std::size_t length = numbers.match_text(n, &position).size();
        result.append(answer, copied, static_cast<std::size_t>(position) - copied);
        result += numbers.submatch_text(n, 1) + "\"" + numbers.submatch_text(n, 2) + "\"";
        copied = static_cast<std::size_t>(position) + length;
    }
    return result + answer.substr(copied);
}

// The value of a header the fake site received; empty when it was not sent.
inline std::string header_of(const SiteRequest& request, const std::string& name)
{
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? "" : found->second;
}
