#include "support/faulty_answer.h"

namespace {

// Well past an answer's byte limit, so a client without one is seen taking it all; the server
// stops there so that such a client still finishes.
constexpr std::size_t endless_stop_bytes = 64 * 1024 * 1024;
constexpr std::size_t endless_block_bytes = 64 * 1024;

} // namespace

void answer_faultily(httplib::Response& response, FaultyAnswer fault, const std::string& start)
{
    switch (fault) {
    case FaultyAnswer::CutShort:
        // A provider that fails makes the server close the connection at once.
        response.set_content_provider(
            cut_short_announced_bytes, "application/octet-stream",
            [sent = start.empty() ? std::string(cut_short_sent_bytes, 'x') : start](
                std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false;
                return sink.write(sent.data(), sent.size());
            });
        return;
    case FaultyAnswer::ErrorPage:
        response.status = 404;
        response.set_content(error_page_body, "text/html");
        return;
    case FaultyAnswer::Endless:
        response.set_chunked_content_provider("application/octet-stream",
                                              [](std::size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= endless_stop_bytes) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const std::string block(endless_block_bytes, 'y');
                                                  return sink.write(block.data(), block.size());
                                              });
        return;
    }
}
