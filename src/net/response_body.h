#pragma once

#include "net/body_file.h"
#include "net/bounded_buffer.h"

#include <cstddef>
#include <memory>
#include <string>

// Where a transport puts the body of an answer as it arrives, up to the request's byte limit: in
// memory, or, for a request that names a destination file, in a file beside it that replaces the
// destination only when kept.
class ResponseBody
{
public:
    // An empty `destination` keeps the body in memory.
    ResponseBody(std::size_t limit, const std::string& destination);

    // False when the file beside the destination could not be made; nothing should be fetched.
    bool ready() const { return !file_ || file_->is_open(); }
    // Takes the bytes; false, taking nothing more, when they would pass the limit or could not be
    // written.
    bool append(const char* data, std::size_t size);
    // Makes room for the length a response announces.
    void expect(std::size_t announced);
    // Forgets what arrived so far: the body of a redirect is not the answer.
    void restart();

    std::size_t limit() const { return limit_; }
    // What a transfer whose body passes the limit reports.
    std::string too_long_error() const;
    // Why the body took no more bytes: past the limit or not written; empty when it took them all.
    const std::string& refusal() const { return refusal_; }

    // The body held in memory, handed over; empty for a body written to a file.
    std::string take() { return memory_.take(); }
    // Puts the written file in the destination's place; false when it could not be (or there is
    // no file).
    bool keep_file() { return file_ && file_->keep(); }

private:
    std::size_t limit_;
    std::size_t size_ = 0;
    BoundedBuffer memory_;
    std::unique_ptr<BodyFile> file_;
    std::string refusal_;
};
