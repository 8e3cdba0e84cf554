/*
 * Turns a parsed stream answer into a StreamOffer and picks the streams to download from it.
 * read_stream_offer collects the video and audio streams through stream_at, whose addresses pass
 * through stream_addresses_in_order. It then builds the quality list from the answer's format
 * lists and marks each quality available when a video stream of it exists. offered_streams falls
 * back step by step from the wanted quality, codec and audio. split_first turns the chosen
 * stream's ordered addresses into a first address and its backups.
 */
#include "videosite/stream_offer.h"

#include "data/json_doc.h"
#include "videosite/stream_addresses.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

std::string indexed(const std::string& array_path, int index)
{
    return array_path + "[" + std::to_string(index) + "]";
}

// The text at the first of the two paths that holds one.
std::string first_text(const JsonDoc& answer, const std::string& path, const std::string& other)
{
    std::string text = answer.get_text(path);
    return text.empty() ? answer.get_text(other) : text;
}

// The stream at `path`: its id, codec and addresses. The answer writes each field in two
// spellings (base_url and baseUrl ...).
OfferedStream stream_at(const JsonDoc& answer, const std::string& path)
{
    // The base address is listed before the backups, so the ordering keeps it first. When both
    // spellings are empty, the empty text is listed and then dropped by stream_addresses_in_order.
    std::vector<std::string> listed{first_text(answer, path + ".base_url", path + ".baseUrl")};
    // The snake_case list is read when it has entries; otherwise the camelCase path is read, and
    // when that has no entries either, no backups are added.
    const std::string backups =
        answer.count(path + ".backup_url") > 0 ? path + ".backup_url" : path + ".backupUrl";
    for (int i = 0; i < answer.count(backups); ++i)
        listed.push_back(answer.get_text(indexed(backups, i)));
    return {answer.get_int(path + ".id"), answer.get_int(path + ".codecid"),
            stream_addresses_in_order(listed)};
}

void add_streams(const JsonDoc& answer, const std::string& array_path,
                 std::vector<OfferedStream>& streams)
{
    for (int i = 0; i < answer.count(array_path); ++i)
        streams.push_back(stream_at(answer, indexed(array_path, i)));
}

bool offers_video_of(const std::vector<OfferedStream>& videos, const std::string& quality)
{
    return std::any_of(videos.begin(), videos.end(), [&](const OfferedStream& stream) {
        // The comparison is on text because the qualities are held as strings: id 80 matches "80".
        return std::to_string(stream.id) == quality;
    });
}

std::vector<QualityOption> qualities_of(const JsonDoc& answer,
                                        const std::vector<OfferedStream>& videos)
{
    std::vector<QualityOption> qualities;
    for (int i = 0; i < answer.count("data.support_formats"); ++i) {
        const std::string format = indexed("data.support_formats", i);
        qualities.push_back(
            {answer.get_text(format + ".quality"), answer.get_text(format + ".new_description")});
    }
    // Older answers name some qualities only in the accept lists.
    for (int i = 0; i < answer.count("data.accept_quality"); ++i) {
        // accept_description is read at the same index as accept_quality. A quality already named
        // by support_formats keeps that description.
        std::string quality = answer.get_text(indexed("data.accept_quality", i));
        const bool listed =
            std::any_of(qualities.begin(), qualities.end(),
                        [&](const QualityOption& q) { return q.quality == quality; });
        if (!listed)
            qualities.push_back(
                {std::move(quality), answer.get_text(indexed("data.accept_description", i))});
    }
    // Sorts by numeric value, highest first, and is stable for equal numbers. Example: "16", "80",
    // "64" become "80", "64", "16".
    std::stable_sort(qualities.begin(), qualities.end(), [](const auto& a, const auto& b) {
        return std::atoi(a.quality.c_str()) > std::atoi(b.quality.c_str());
    });
    for (QualityOption& option : qualities)
        option.available = offers_video_of(videos, option.quality);
    return qualities;
}

// The first stream that `wanted` accepts; nullptr when none does.
template <typename Wanted>
const OfferedStream* find_stream(const std::vector<OfferedStream>& streams, Wanted wanted)
{
    const auto found = std::find_if(streams.begin(), streams.end(), wanted);
    return found == streams.end() ? nullptr : &*found;
}

const OfferedStream* first_stream(const std::vector<OfferedStream>& streams)
{
    return streams.empty() ? nullptr : &streams.front();
}

// The first address into `first`, the rest into `others`; nothing without a stream.
void split_first(const OfferedStream* stream, std::string& first, std::vector<std::string>& others)
{
    // A null stream, or one with no addresses, leaves both outputs untouched, so the StreamPair
    // fields stay empty.
    if (!stream || stream->addresses.empty())
        return;
    first = stream->addresses.front();
    others.assign(std::next(stream->addresses.begin()), stream->addresses.end());
}

} // namespace

StreamOffer read_stream_offer(const JsonDoc& answer)
{
    StreamOffer offer;
    add_streams(answer, "data.dash.video", offer.videos);
    add_streams(answer, "data.dash.audio", offer.audios);
    add_streams(answer, "data.dash.dolby.audio", offer.audios);
    // The Hi-Res audio is one object, not a list; null when the part has none.
    if (answer.get_int("data.dash.flac.audio.id") != 0)
        offer.audios.push_back(stream_at(answer, "data.dash.flac.audio"));
    offer.qualities = qualities_of(answer, offer.videos);
    return offer;
}

StreamPair offered_streams(const StreamOffer& offer, int quality, int codec, int audio)
{
    const auto of_quality = [quality](const OfferedStream& s) { return s.id == quality; };
    const OfferedStream* video = find_stream(
        offer.videos, [&](const OfferedStream& s) { return of_quality(s) && s.codec == codec; });
    // Example: with streams 80/7 and 64/7, wanting 80/13 gives 80/7, and wanting 120 gives the
    // first video in the answer's order.
    if (!video)
        video = find_stream(offer.videos, of_quality);
    if (!video)
        video = first_stream(offer.videos);
    const OfferedStream* sound =
        find_stream(offer.audios, [audio](const OfferedStream& s) { return s.id == audio; });
    StreamPair pair;
    split_first(video, pair.video_url, pair.video_backup_urls);
    // When the audio id is not offered, the first audio is used; normal audio comes first in the
    // list whenever the answer has any.
    split_first(sound ? sound : first_stream(offer.audios), pair.audio_url, pair.audio_backup_urls);
    return pair;
}
