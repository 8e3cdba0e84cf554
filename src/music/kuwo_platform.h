#pragma once

#include "music/music_platform.h"

// Kuwo: search (answers that may use single quotes), song details with the lyric, the
// address (with the older address server as the fallback) and the picture from its picture server.
class KuwoPlatform : public MusicPlatform
{
public:
    // `base`, when set, stands for every host of the platform (scheme and host, no trailing "/").
    explicit KuwoPlatform(std::string base = {}) : base_(std::move(base)) {}

    PlatformSongs search(const std::string& keyword, int page,
                         const WebAction& action) const override;
    PlatformSongs song(const std::string& id, const WebAction& action) const override;
    std::string id_in_address(const std::string& address) const override;
    void resolve_addresses(std::span<PlatformSong> songs, const WebAction& action) const override;
    std::string lyric(const PlatformSong& song, const WebAction& action) const override;

private:
    std::string base_;
};
