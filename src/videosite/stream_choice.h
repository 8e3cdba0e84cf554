#pragma once

#include "videosite/stream_offer.h"

#include <string>
#include <vector>

// One entry of a choice row: the site's number it stands for, its title, whether it may be
// chosen and whether it is the chosen one.
struct ChoiceEntry
{
    int id = 0;
    std::string title;
    bool enabled = true;
    bool chosen = false;

    bool operator==(const ChoiceEntry&) const = default;
};

// The audio quality chosen until a part's answer or the user picks another: 192K.
inline constexpr int default_audio_quality_id = 30280;

// The choice of the streams to download from what a part's answer offers: a quality (those the
// account may not fetch offered but disabled), a codec among those the chosen quality has (AVC,
// which every player plays, unless the user picked another the quality has, else the first) and
// an audio (the normal qualities, then Dolby and Hi-Res when offered; 192K unless the user picked
// another the answer has, else the first). Before any answer it offers the three normal audio
// qualities and no quality.
class StreamChoice
{
public:
    // Takes the offer of a newly parsed part. The best available quality is chosen; when none is
    // available the quality chosen before stays. An offer without audio keeps the normal three.
    void offer(StreamOffer offer);

    // The user's choices; a number the rows do not hold (or hold disabled) changes nothing.
    void choose_quality(int quality);
    void choose_codec(int codec);
    void choose_audio(int audio);

    std::vector<ChoiceEntry> quality_rows() const;
    std::vector<ChoiceEntry> codec_rows() const;
    std::vector<ChoiceEntry> audio_rows() const;

    // The chosen quality number (0 until an offer has one), codec number (0 when the chosen
    // quality has no stream) and audio id.
    int quality() const { return quality_; }
    int codec() const { return codec_; }
    int audio() const { return audio_; }

private:
    // The codecs the chosen quality's streams have, in the answer's order without repeats.
    std::vector<int> codecs_of_quality() const;
    std::vector<int> audio_ids() const;
    // Keeps the codec the user picked when the chosen quality has it, else AVC, else the first.
    void settle_codec();
    void settle_audio();

    StreamOffer offer_;
    int quality_ = 0;
    // What the user picked last, kept across qualities and parts that have it.
    int wanted_codec_ = avc_codec;
    int codec_ = 0;
    int wanted_audio_ = default_audio_quality_id;
    int audio_ = default_audio_quality_id;
};

// The title of a codec ("AVC", "HEVC", "AV1") and of an audio id ("192K", ..., "杜比全景声",
// "Hi-Res无损"); the number itself for one the site added since.
std::string codec_title(int codec);
std::string audio_title(int audio);
