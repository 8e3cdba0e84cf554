#pragma once

#include <string>

// The tags written into a downloaded piece of music, so a music player shows them.
struct MusicTags
{
    std::string title;
    std::string artist;
    // The bytes of a JPEG or PNG picture; empty for none.
    std::string cover;
    // The lyric as LRC text; empty for none.
    std::string lyric;
};

enum class TagOutcome { Written, NoTagFormat, Failed };

// Writes the tags into the file at `path`, in the tag of its format as its content shows it
// (whatever its name's extension): ID3v2 for MP3, the MP4 tag for M4A, Xiph comments for FLAC and
// Ogg. The lyric goes into the ID3v2 USLT frame, the MP4 "©lyr" item or the Xiph "LYRICS"
// field. A format that carries no tags is left as it is (NoTagFormat); Failed when the file could
// not be read or saved.
TagOutcome write_music_tags(const std::string& path, const MusicTags& tags);
