#pragma once

#include <string>

// The path of the lyric file that goes with the music file at `music_file`: the same name with
// ".lrc" in place of its extension.
std::string lyric_path(const std::string& music_file);

// Writes `lyric` (LRC text) to the lyric file of `music_file`, complete or not at all: it is
// written beside it under a temporary name first and then renamed. Nothing is written for an empty
// lyric. False when the file could not be written.
bool write_lyric_file(const std::string& music_file, const std::string& lyric);
