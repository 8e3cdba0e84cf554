#pragma once

#include <string>

// The format of the first track of an MP4 file as its sample description names it: "avc1",
// "hev1" or "hvc1" (HEVC), "av01", "mp4a", "ec-3", "fLaC" and so on; empty when the file holds
// no such description (not MP4, or cut short). Only the file's "moov" box is read.
std::string mp4_sample_format(const std::string& file);
