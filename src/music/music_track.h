#pragma once

#include <string>

// One row of the music page as the page keeps it: what the service answered for one song, with
// its picture fetched.
struct MusicTrack
{
    std::string title;
    std::string author;
    // Where the audio is played and downloaded from.
    std::string address;
    // The picture's bytes; empty when none could be fetched.
    std::string picture;
    // The lyric as LRC text; empty when there is none.
    std::string lyric;
    // Why the song cannot be played or downloaded (the tip to show); empty when it can.
    std::string unavailable;
};
