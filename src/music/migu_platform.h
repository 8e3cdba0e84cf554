#pragma once

#include "music/music_platform.h"

// Migu: search (with the picture and where the lyric is), song details, and the address
// through the PC client's listen strategy.
class MiguPlatform : public MusicPlatform
{
public:
    // `base`, when set, stands for every host of the platform (scheme and host, no trailing "/").
    explicit MiguPlatform(std::string base = {}) : base_(std::move(base)) {}

    PlatformSongs search(const std::string& keyword, int page,
                         const WebAction& action) const override;
    PlatformSongs song(const std::string& id, const WebAction& action) const override;
    std::string id_in_address(const std::string& address) const override;
    void resolve_addresses(std::span<PlatformSong> songs, const WebAction& action) const override;
    std::string lyric(const PlatformSong& song, const WebAction& action) const override;

private:
    std::string base_;
};
