#pragma once

#include <string>

// What ffprobe reads of a media file: each stream's codec and tag, then the container, one
// "key=value" a line ("codec_name=hevc", "codec_tag_string=hvc1", ..., "format_name=...");
// "ffprobe failed" when it cannot read the file.
std::string probed_streams(const std::string& file);
