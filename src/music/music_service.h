#pragma once

#include "music/music_search.h"

#include <functional>
#include <memory>
#include <string>

class WebAction;

// Told what a service knows of an answer before it is complete (its rows, then their addresses as
// they come), from the thread that runs the search; never told for an answer given at once.
using MusicProgress = std::function<void(const MusicAnswer& so_far)>;

// A music-parsing service as the music page asks it: one query in, one answer of the protocol out.
// The page does not know whether an outside service or the built-in resolver answers. Copies of a
// service may be used from several threads at once.
class MusicService
{
public:
    virtual ~MusicService() = default;
    // Answers `query` within `action` (its stop and deadline end every request at once).
    virtual MusicAnswer answer(const MusicQuery& query, const WebAction& action,
                               const MusicProgress& progress) const = 0;
};

// The service at `address` (scheme and host, without a trailing "/"), asked over HTTP.
class OutsideMusicService : public MusicService
{
public:
    explicit OutsideMusicService(std::string address) : address_(std::move(address)) {}
    MusicAnswer answer(const MusicQuery& query, const WebAction& action,
                       const MusicProgress& progress) const override;

private:
    std::string address_;
};
