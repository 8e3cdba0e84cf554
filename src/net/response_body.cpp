/*
 * Collects an answer's body up to limit_ bytes, either in the bounded buffer or, when a
 * destination is named, in a BodyFile. The first failure is recorded in refusal_ and makes every
 * later append fail. restart clears the count, the buffer and the refusal and truncates the file.
 */
#include "net/response_body.h"

ResponseBody::ResponseBody(std::size_t limit, const std::string& destination)
    : limit_(limit), memory_(limit)
{
    if (!destination.empty())
        file_ = std::make_unique<BodyFile>(destination);
}

bool ResponseBody::append(const char* data, std::size_t size)
{
    if (!refusal_.empty())
        return false;
    // size_ never exceeds limit_, so the subtraction cannot wrap, and no sum is formed that could
    // overflow: with limit 10, size_ 8 and size 3, 3 > 2 refuses.
    if (size > limit_ - size_) {
        refusal_ = too_long_error();
        return false;
    }
    const bool kept = file_ ? file_->write(data, size) : memory_.append(data, size);
    if (!kept) {
        refusal_ = "the answer could not be written to its file";
        return false;
    }
    size_ += size;
    return true;
}

std::string ResponseBody::too_long_error() const
{
    return "the answer is longer than " + std::to_string(limit_) + " bytes";
}

void ResponseBody::expect(std::size_t announced)
{
    if (!file_)
        memory_.expect(announced);
}

void ResponseBody::restart()
{
    size_ = 0;
    refusal_.clear();
    memory_.clear();
    if (file_ && !file_->truncate())
        refusal_ = "the answer could not be written to its file";
}
