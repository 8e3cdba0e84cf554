#pragma once

#include "videosite/video_site_client.h"

#include <string>
#include <vector>

class JsonDoc;

// The site's numbers of the video codecs of its streams.
inline constexpr int avc_codec = 7;
inline constexpr int hevc_codec = 12;
inline constexpr int av1_codec = 13;

// The site's ids of its Dolby (E-AC-3) and Hi-Res (FLAC) audio, offered beside the normal ones.
inline constexpr int dolby_audio_id = 30250;
inline constexpr int hires_audio_id = 30251;

// One stream a part's answer offers: its quality number (video) or audio id, its codec number
// (video only) and its addresses in the order to try them.
struct OfferedStream
{
    int id = 0;
    int codec = 0;
    std::vector<std::string> addresses;

    bool operator==(const OfferedStream&) const = default;
};

// What the answer to a part's stream request offers, as plain records.
struct StreamOffer
{
    // Every quality the answer names, best first, each available when a stream of it is offered.
    std::vector<QualityOption> qualities;
    // Each video stream in the answer's order (a quality once per codec).
    std::vector<OfferedStream> videos;
    // The normal audio streams in the answer's order, then Dolby and Hi-Res when offered.
    std::vector<OfferedStream> audios;

    bool operator==(const StreamOffer&) const = default;
};

// Reads a stream answer: the qualities of "support_formats" and of "accept_quality" (with
// "accept_description") together, the video streams of "dash.video", the audio streams of
// "dash.audio", "dash.dolby.audio" and "dash.flac.audio".
StreamOffer read_stream_offer(const JsonDoc& answer);

// The streams to download for the wanted quality, codec and audio (the site's numbers): the video
// of that quality in that codec, else in the quality's first codec, else the first video; the
// audio of that id, else the first audio. Empty addresses where the offer has no stream at all.
StreamPair offered_streams(const StreamOffer& offer, int quality, int codec, int audio);
