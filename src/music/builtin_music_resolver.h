#pragma once

#include "music/music_service.h"

#include <map>
#include <memory>
#include <string>

class MusicPlatform;

// Where the built-in resolver reaches each platform: empty for the platform's own hosts, or one
// address (scheme and host) that stands for all of them, as tests and offline demos set it.
struct MusicPlatformHosts
{
    std::string netease;
    std::string qq;
    std::string kugou;
    std::string kuwo;
    std::string migu;
};

// The music service built into the program: it answers the page's protocol by asking the live
// platforms itself (see MusicPlatform), so the page works with no service configured. A page's
// rows are told to the progress as soon as they are known; then its addresses (and lyrics) are
// resolved concurrently, at most `requests_in_flight` requests at once, each told as it comes.
// The sources that no longer work answer 403 "该音乐源暂不可用".
class BuiltinMusicResolver : public MusicService
{
public:
    explicit BuiltinMusicResolver(const MusicPlatformHosts& hosts = {});
    MusicAnswer answer(const MusicQuery& query, const WebAction& action,
                       const MusicProgress& progress) const override;

    static constexpr std::size_t requests_in_flight = 4;

private:
    const MusicPlatform* platform(const std::string& source) const;

    std::map<std::string, std::shared_ptr<const MusicPlatform>> platforms_;
};
