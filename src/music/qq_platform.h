#pragma once

#include "music/music_platform.h"

// QQ Music, asked through its musicu.fcg gateway: search, song details and addresses (ten songs
// in one request); lyrics through the lyric page the web player uses.
class QqPlatform : public MusicPlatform
{
public:
    // `base`, when set, stands for every QQ Music host (scheme and host, no trailing "/").
    explicit QqPlatform(std::string base = {}) : base_(std::move(base)) {}

    PlatformSongs search(const std::string& keyword, int page,
                         const WebAction& action) const override;
    PlatformSongs song(const std::string& id, const WebAction& action) const override;
    std::string id_in_address(const std::string& address) const override;
    std::size_t address_batch() const override { return 10; }
    void resolve_addresses(std::span<PlatformSong> songs, const WebAction& action) const override;
    std::string lyric(const PlatformSong& song, const WebAction& action) const override;

private:
    PlatformSongs ask_songs(const std::string& request, const std::string& songs,
                            const WebAction& action) const;

    std::string base_;
};
