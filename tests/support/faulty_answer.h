#pragma once

#include <httplib.h>
#include <string>

// The ways a test server answers wrongly, for tests of how clients treat failed transfers.
enum class FaultyAnswer {
    // Announces 100000 bytes of body, sends only the start (100 bytes unless the test gives its
    // own) and closes the connection.
    CutShort,
    // A 404 status with an HTML page as its body.
    ErrorPage,
    // A body without announced length that keeps coming, far past an answer's byte limit, until
    // the client stops reading.
    Endless,
};

inline constexpr std::size_t cut_short_announced_bytes = 100000;
inline constexpr std::size_t cut_short_sent_bytes = 100;
inline constexpr const char* error_page_body = "<html><body><h1>404 Not Found</h1></body></html>";

// Fills `response` with the faulty answer; `start` is what a CutShort answer sends (shorter than
// the length it announces), empty for 100 filler bytes.
void answer_faultily(httplib::Response& response, FaultyAnswer fault,
                     const std::string& start = {});
