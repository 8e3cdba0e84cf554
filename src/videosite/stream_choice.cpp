/*
 * Holds the chosen quality, codec and audio against a part's StreamOffer. offer() replaces the
 * offer and picks the best available quality, then settle_codec and settle_audio pick values from
 * what the offer holds. They prefer wanted_codec_ and wanted_audio_, which only the choose_ calls
 * change. The rows are rebuilt from offer_ on each call, and choose_quality checks against them.
 * choose_quality settles the codec again but not the audio, because the audio ids do not depend on
 * the quality.
 */
#include "videosite/stream_choice.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Named
{
    int id;
    const char* title;
};

constexpr Named codec_titles[] = {{avc_codec, "AVC"}, {hevc_codec, "HEVC"}, {av1_codec, "AV1"}};

// The normal audio qualities best first, offered as they are before any answer, then the two the
// answer adds when it has them.
constexpr Named normal_audio[] = {{30280, "192K"}, {30232, "132K"}, {30216, "64K"}};
constexpr Named audio_titles[] = {{30280, "192K"},
                                  {30232, "132K"},
                                  {30216, "64K"},
                                  {dolby_audio_id, "杜比全景声"},
                                  {hires_audio_id, "Hi-Res无损"}};

// An id missing from the table falls back to its decimal text, so 30299 gives "30299".
template <std::size_t N> std::string title_of(const Named (&names)[N], int id)
{
    for (const Named& named : names) {
        if (named.id == id)
            return named.title;
    }
    return std::to_string(id);
}

bool holds(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The normal audio ids in the order of `normal_audio` (best first), then the others in the
// answer's order.
int audio_rank(int id)
{
    // Ranks are 30280→0, 30232→1, 30216→2, and 3 for any other id. The stable sort therefore keeps
    // Dolby and Hi-Res after the normal ones, in the answer's order.
    for (std::size_t i = 0; i < std::size(normal_audio); ++i) {
        if (normal_audio[i].id == id)
            return static_cast<int>(i);
    }
    return static_cast<int>(std::size(normal_audio));
}

} // namespace

std::string codec_title(int codec)
{
    return title_of(codec_titles, codec);
}

std::string audio_title(int audio)
{
    return title_of(audio_titles, audio);
}

void StreamChoice::offer(StreamOffer offer)
{
    offer_ = std::move(offer);
    const auto best = std::find_if(offer_.qualities.begin(), offer_.qualities.end(),
                                   [](const QualityOption& q) { return q.available; });
    // When no quality is available, quality_ keeps its earlier value. settle_codec then finds no
    // stream of it and sets the codec to 0.
    if (best != offer_.qualities.end())
        quality_ = std::atoi(best->quality.c_str());
    settle_codec();
    settle_audio();
}

void StreamChoice::choose_quality(int quality)
{
    // Checking against quality_rows means only a quality with an offered stream (an enabled row)
    // can be chosen. settle_codec follows so that the codec is one the new quality has.
    for (const ChoiceEntry& entry : quality_rows()) {
        if (entry.id == quality && entry.enabled) {
            quality_ = quality;
            settle_codec();
        }
    }
}

void StreamChoice::choose_codec(int codec)
{
    if (!holds(codecs_of_quality(), codec))
        return;
    // wanted_codec_ outlives this offer, so settle_codec picks this codec again for a later
    // quality or part that has it.
    wanted_codec_ = codec_ = codec;
}

void StreamChoice::choose_audio(int audio)
{
    if (!holds(audio_ids(), audio))
        return;
    wanted_audio_ = audio_ = audio;
}

std::vector<ChoiceEntry> StreamChoice::quality_rows() const
{
    std::vector<ChoiceEntry> rows;
    for (const QualityOption& option : offer_.qualities) {
        const int id = std::atoi(option.quality.c_str());
        // A row is marked chosen only when it is available, so a quality_ held over from an
        // earlier offer marks no row.
        rows.push_back(
            {id, option.description, option.available, option.available && id == quality_});
    }
    return rows;
}

std::vector<ChoiceEntry> StreamChoice::codec_rows() const
{
    std::vector<ChoiceEntry> rows;
    for (const int codec : codecs_of_quality())
        rows.push_back({codec, codec_title(codec), true, codec == codec_});
    return rows;
}

std::vector<ChoiceEntry> StreamChoice::audio_rows() const
{
    std::vector<ChoiceEntry> rows;
    for (const int audio : audio_ids())
        rows.push_back({audio, audio_title(audio), true, audio == audio_});
    return rows;
}

std::vector<int> StreamChoice::codecs_of_quality() const
{
    std::vector<int> codecs;
    for (const OfferedStream& video : offer_.videos) {
        if (video.id == quality_ && !holds(codecs, video.codec))
            codecs.push_back(video.codec);
    }
    return codecs;
}

std::vector<int> StreamChoice::audio_ids() const
{
    std::vector<int> ids;
    for (const OfferedStream& audio : offer_.audios) {
        if (!holds(ids, audio.id))
            ids.push_back(audio.id);
    }
    // When the offer lists no audio, the three normal ids stand in. This keeps the row filled and
    // makes ids.front() in settle_audio valid.
    if (ids.empty()) {
        for (const Named& audio : normal_audio)
            ids.push_back(audio.id);
    }
    std::stable_sort(ids.begin(), ids.end(),
                     [](int a, int b) { return audio_rank(a) < audio_rank(b); });
    return ids;
}

void StreamChoice::settle_codec()
{
    const std::vector<int> codecs = codecs_of_quality();
    // Example: codecs [12, 7] with 13 wanted give AVC (7); codecs [12, 13] with 7 wanted give 12,
    // the first.
    codec_ = holds(codecs, wanted_codec_) ? wanted_codec_
             : holds(codecs, avc_codec)   ? avc_codec
             : codecs.empty()             ? 0
                                          : codecs.front();
}

void StreamChoice::settle_audio()
{
    const std::vector<int> ids = audio_ids();
    audio_ = holds(ids, wanted_audio_)              ? wanted_audio_
             : holds(ids, default_audio_quality_id) ? default_audio_quality_id
                                                    : ids.front();
}
