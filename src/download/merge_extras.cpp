/*
 * Gathers the extras a merge can add to a file (subtitle, cover and metadata files left beside a
 * download), writes ffmpeg's metadata text of tags and chapters, and turns the extras into ffmpeg
 * arguments. merge_extras_beside finds the files, merge_extra_arguments numbers each extra input
 * from 2 upward in the order subtitles, MP4 cover, metadata, so every "-map" names the input added
 * just before it. remove_merge_side_files deletes the cover and metadata files once a merge holds
 * them, leaving the subtitles.
 */
#include "download/merge_extras.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

namespace {

constexpr const char* cover_extensions[] = {".cover.jpg", ".cover.png"};
constexpr const char* metadata_extension = ".ffmetadata";

// For example "a=b", CR, LF, "c" becomes "a\=b", a backslash, LF, "c": the CR is dropped and the
// LF is kept behind a backslash.
std::string escaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            // A carriage return ends a line too: CR LF is one line break, a lone CR another.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            c = '\n';
        }
        if (c == '=' || c == ';' || c == '#' || c == '\\' || c == '\n')
            out += '\\';
        out += c;
    }
    return out;
}

// Negative times count as 0; 12.3456 s gives 12346 ms.
long long milliseconds(double seconds)
{
    return std::llround(std::max(seconds, 0.0) * 1000);
}

void add(std::vector<std::string>& to, std::initializer_list<std::string> arguments)
{
    to.insert(to.end(), arguments);
}

bool is_file(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The subtitle files "<stem>.<tag>.srt" in `folder`, sorted by name.
std::vector<MergeSubtitle> subtitles_beside(const std::filesystem::path& folder,
                                            const std::string& stem)
{
    std::vector<MergeSubtitle> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // A match is longer than "<stem>." plus ".srt", so the tag has at least one character:
        // with stem "v", "v.zh.srt" (8 > 6) passes and "v..srt" does not.
        if (name.size() <= stem.size() + 5 || name.compare(0, stem.size() + 1, stem + ".") != 0 ||
            !ends_with(name, ".srt") || !entry.is_regular_file(error))
            continue;
        // With stem "v" and name "v.zh.srt" this is substr(2, 2), "zh".
        const std::string tag = name.substr(stem.size() + 1, name.size() - stem.size() - 5);
        // Another video's subtitles ("<stem>.more.<tag>.srt") are not this one's.
        if (tag.find('.') == std::string::npos)
            found.push_back({entry.path().string(), iso639_2_of(tag), tag});
    }
    // Directory order is unspecified; sorting by path fixes which subtitle becomes output subtitle
    // stream 0, 1 and so on.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.srt_file < b.srt_file; });
    return found;
}

} // namespace

std::string ffmetadata_text(const MediaMetadata& metadata)
{
    std::string text = ";FFMETADATA1\n";
    for (const auto& [key, value] : metadata.tags)
        text += escaped(key) + "=" + escaped(value) + "\n";
    for (const MediaChapter& chapter : metadata.chapters) {
        const long long start = milliseconds(chapter.start);
        // END is at least START, so a chapter from 5 s to 3 s is written as START=5000 END=5000.
        text += "\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + std::to_string(start) +
                "\nEND=" + std::to_string(std::max(start, milliseconds(chapter.end))) +
                "\ntitle=" + escaped(chapter.title) + "\n";
    }
    return text;
}

MergeExtraArguments merge_extra_arguments(const MergeExtras& extras, bool matroska)
{
    MergeExtraArguments arguments;
    // Without extras no "-map" is given, so ffmpeg picks the streams of inputs 0 and 1 itself.
    if (extras == MergeExtras{})
        return arguments;
    // With more inputs than the two streams, every stream of the output is named.
    add(arguments.outputs, {"-map", "0:v:0", "-map", "1:a:0"});
    // Inputs 0 and 1 are the video and audio, so the first extra input is 2.
    int input = 2;
    for (std::size_t i = 0; i < extras.subtitles.size(); ++i, ++input) {
        const MergeSubtitle& subtitle = extras.subtitles[i];
        add(arguments.inputs,
            {"-f", "srt", "-protocol_whitelist", "file", "-i", subtitle.srt_file});
        // The i-th subtitle is mapped as the i-th output subtitle stream, so its language and name
        // go to s:s:i; two subtitles are inputs 2 and 3 with metadata on s:s:0 and s:s:1.
        const std::string stream = "-metadata:s:s:" + std::to_string(i);
        add(arguments.outputs,
            {"-map", std::to_string(input) + ":s:0", stream, "language=" + subtitle.language,
             stream, "handler_name=" + subtitle.title});
    }
    if (!extras.subtitles.empty())
        add(arguments.outputs, {"-c:s", matroska ? "srt" : "mov_text"});
    // The Matroska attachment is no input of its own, so `input` is not advanced here.
    if (!extras.cover_file.empty() && matroska) {
        // Matroska keeps a cover as an attachment named "cover", which players show as the
        // file's picture, not as a second video track.
        const bool png = extras.cover_file.ends_with(".png");
        add(arguments.outputs,
            {"-attach", extras.cover_file, "-metadata:s:t:0",
             png ? "mimetype=image/png" : "mimetype=image/jpeg", "-metadata:s:t:0",
             png ? "filename=cover.png" : "filename=cover.jpg"});
    } else if (!extras.cover_file.empty()) {
        // One picture file, its name never read as a numbered pattern.
        add(arguments.inputs, {"-f", "image2", "-pattern_type", "none", "-protocol_whitelist",
                               "file", "-i", extras.cover_file});
        // The cover becomes the second output video stream (v:1), after 0:v:0, and is marked as
        // the attached picture.
        add(arguments.outputs, {"-map", std::to_string(input) + ":v:0", "-c:v:1", "copy",
                                "-disposition:v:1", "attached_pic"});
        // Keeps the metadata input's number right: with one subtitle and an MP4 cover, the
        // metadata file is input 4.
        ++input;
    }
    if (!extras.metadata_file.empty()) {
        add(arguments.inputs,
            {"-f", "ffmetadata", "-protocol_whitelist", "file", "-i", extras.metadata_file});
        // Tags and chapters both come from the metadata input, not from the streams.
        add(arguments.outputs,
            {"-map_metadata", std::to_string(input), "-map_chapters", std::to_string(input)});
    }
    return arguments;
}

std::string iso639_2_of(const std::string& language_tag)
{
    // The languages subtitles come in most, by their ISO 639-1 code.
    static const std::pair<const char*, const char*> codes[] = {
        {"zh", "chi"}, {"en", "eng"}, {"ja", "jpn"}, {"ko", "kor"}, {"es", "spa"},
        {"fr", "fre"}, {"de", "ger"}, {"ru", "rus"}, {"pt", "por"}, {"ar", "ara"},
        {"it", "ita"}, {"vi", "vie"}, {"th", "tha"}, {"id", "ind"}, {"ms", "may"},
        {"tr", "tur"}, {"hi", "hin"}, {"nl", "dut"}, {"pl", "pol"}, {"uk", "ukr"}};
    // The video site marks its machine subtitles "ai-<language>".
    const std::string tag =
        language_tag.compare(0, 3, "ai-") == 0 ? language_tag.substr(3) : language_tag;
    // "zh-CN" gives "zh"; a tag without "-" is kept whole, since find returns npos.
    const std::string primary = tag.substr(0, tag.find('-'));
    for (const auto& [code, iso] : codes) {
        if (primary == code)
            return iso;
    }
    return "und";
}

MergeExtras merge_extras_beside(const std::string& output, const std::string& side_stem)
{
    const std::filesystem::path path(output);
    MergeExtras extras;
    extras.subtitles = subtitles_beside(path.parent_path(), path.stem().string());
    // ".jpg" is looked for before ".png"; the first file found is the cover.
    for (const char* extension : cover_extensions) {
        if (extras.cover_file.empty() && is_file(side_stem + extension))
            extras.cover_file = side_stem + extension;
    }
    if (is_file(side_stem + metadata_extension))
        extras.metadata_file = side_stem + metadata_extension;
    return extras;
}

void remove_merge_side_files(const std::string& side_stem)
{
    // Errors are ignored: a side file that is already gone is no reason to fail.
    std::error_code error;
    for (const char* extension : cover_extensions)
        std::filesystem::remove(side_stem + extension, error);
    std::filesystem::remove(side_stem + metadata_extension, error);
}
