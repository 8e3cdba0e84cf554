#pragma once

#include <span>
#include <string>
#include <vector>

class WebAction;

// Why a platform gave no song, or no address for one.
enum class PlatformFailure {
    None,
    // No connection, or no answer in time.
    Unreached,
    // The platform refuses for now: too many requests.
    RateLimited,
    // The answer is not of the shape read: the platform changed it.
    ChangedShape,
    // A paid (VIP) song: no address without a subscription.
    Paid,
    // Not playable where the request comes from (outside mainland China).
    Blocked,
    // No song of that id.
    NotFound,
};

// One song of a platform as its adapter reads it.
struct PlatformSong
{
    // The platform's key of the song (id, mid, hash or rid).
    std::string id;
    // A second key some platforms need to find its file or picture.
    std::string file_id;
    std::string title;
    // The singers, joined by "/".
    std::string author;
    // The address of the picture.
    std::string picture;
    // The playable address, once resolved.
    std::string address;
    std::string lyric;
    // Where the lyric is, for a platform that names it with the song.
    std::string lyric_address;
    // The platform marks the song as one to pay for, which tells why it has no address.
    bool paid = false;
    // Why the song has no address.
    PlatformFailure failure = PlatformFailure::None;
};

// A list of songs, or why there is none.
struct PlatformSongs
{
    PlatformFailure failure = PlatformFailure::None;
    std::vector<PlatformSong> songs;
};

// One music platform the built-in resolver asks itself: its endpoints and how its answers are
// read, so a platform that changes is one adapter. Every member may be called from several
// threads at once; each request is one of `action`'s.
class MusicPlatform
{
public:
    virtual ~MusicPlatform() = default;

    // Page `page` (from 1) of the songs named like `keyword`, 10 a page.
    virtual PlatformSongs search(const std::string& keyword, int page,
                                 const WebAction& action) const = 0;
    // The song whose key is `id`.
    virtual PlatformSongs song(const std::string& id, const WebAction& action) const = 0;
    // The song key in `address` when it is a song page of this platform; empty otherwise.
    virtual std::string id_in_address(const std::string& address) const = 0;
    // How many songs one address request serves.
    virtual std::size_t address_batch() const { return 1; }
    // Fills the address of each song (or its failure), and the picture when the search left it
    // unknown.
    virtual void resolve_addresses(std::span<PlatformSong> songs,
                                   const WebAction& action) const = 0;
    // The LRC lyric of `song`; empty when it has none or it cannot be had.
    virtual std::string lyric(const PlatformSong& song, const WebAction& action) const = 0;
};
