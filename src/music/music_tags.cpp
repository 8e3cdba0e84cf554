/*
 * Writes title, artist, cover picture and lyric into a music file, choosing the tag kind from the
 * file's first bytes rather than its name. write_music_tags sniffs the format with format_of and
 * hands off to one writer per format. MP3 gets an ID3v2 tag, MP4 gets its own item list, and FLAC,
 * Vorbis and Opus share the Xiph comment helpers. Every writer opens the file through TagLib, sets
 * title and artist, adds cover and lyric only when they are non-empty, and reports whether the
 * save succeeded.
 */
#include "music/music_tags.h"

#include <fstream>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tstring.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace {

// Decided from content only, so a misnamed file is still tagged in its real format.
enum class Format { Mp3, Mp4, Flac, Ogg, Other };

// The format as the file's first bytes show it.
Format format_of(const std::string& path)
{
    // Zero-filled so a file shorter than twelve bytes, or one that cannot be read, matches no
    // signature and ends as Other.
    char head[12] = {};
    std::ifstream(path, std::ios::binary).read(head, sizeof head);
    const std::string bytes(head, sizeof head);
    // Either an ID3 header, or a bare MPEG frame sync: first byte 0xFF and the top three bits of
    // the second byte set.
    if (bytes.compare(0, 3, "ID3") == 0 ||
        (static_cast<unsigned char>(head[0]) == 0xFF && (head[1] & 0xE0) == 0xE0))
        return Format::Mp3;
    // MP4 files begin with a four-byte box size, so the "ftyp" box name sits at offset 4.
    if (bytes.compare(4, 4, "ftyp") == 0)
        return Format::Mp4;
    if (bytes.compare(0, 4, "fLaC") == 0)
        return Format::Flac;
    if (bytes.compare(0, 4, "OggS") == 0)
        return Format::Ogg;
    return Format::Other;
}

TagLib::String utf8(const std::string& text)
{
    return TagLib::String(text, TagLib::String::UTF8);
}

// TagLib sizes are unsigned int, hence the narrowing cast.
TagLib::ByteVector bytes_of(const std::string& bytes)
{
    return TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

bool is_png(const std::string& picture)
{
    return picture.compare(0, 4, "\x89PNG") == 0;
}

// Anything without the PNG signature is labelled JPEG.
const char* mime_type(const std::string& picture)
{
    return is_png(picture) ? "image/png" : "image/jpeg";
}

// Title and artist are set on every call, whether empty or not.
void set_text_tags(TagLib::Tag& tag, const MusicTags& tags)
{
    tag.setTitle(utf8(tags.title));
    tag.setArtist(utf8(tags.artist));
}

bool write_mp3(const std::string& path, const MusicTags& tags)
{
    TagLib::MPEG::File file(path.c_str());
    if (!file.isValid())
        return false;
    // Passing true creates an ID3v2 tag when the file has none, so the pointer is usable.
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    set_text_tags(*tag, tags);
    if (!tags.cover.empty()) {
        // Old pictures are dropped only when a new cover is given, so an empty cover keeps the
        // file's existing art.
        tag->removeFrames("APIC");
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType(mime_type(tags.cover));
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(bytes_of(tags.cover));
        // The tag takes ownership of the frame it is given.
        tag->addFrame(frame);
    }
    if (!tags.lyric.empty()) {
        tag->removeFrames("USLT");
        auto* frame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
        frame->setText(utf8(tags.lyric));
        tag->addFrame(frame);
    }
    return file.save(TagLib::MPEG::File::ID3v2);
}

bool write_mp4(const std::string& path, const MusicTags& tags)
{
    TagLib::MP4::File file(path.c_str());
    // Some MP4 files have no tag object, and dereferencing it below needs one.
    if (!file.isValid() || !file.tag())
        return false;
    set_text_tags(*file.tag(), tags);
    if (!tags.cover.empty()) {
        const auto kind =
            is_png(tags.cover) ? TagLib::MP4::CoverArt::PNG : TagLib::MP4::CoverArt::JPEG;
        TagLib::MP4::CoverArtList covers;
        covers.append(TagLib::MP4::CoverArt(kind, bytes_of(tags.cover)));
        // Setting the item replaces any earlier covers with this single one.
        file.tag()->setItem("covr", TagLib::MP4::Item(covers));
    }
    if (!tags.lyric.empty())
        file.tag()->setItem("\xA9lyr", TagLib::MP4::Item(TagLib::StringList(utf8(tags.lyric))));
    return file.save();
}

void add_lyric(TagLib::Ogg::XiphComment& comment, const MusicTags& tags)
{
    // The final true replaces an existing LYRICS field instead of adding a second one.
    if (!tags.lyric.empty())
        comment.addField("LYRICS", utf8(tags.lyric), true);
}

void add_picture(TagLib::Ogg::XiphComment& comment, const MusicTags& tags)
{
    if (tags.cover.empty())
        return;
    // Clearing first leaves exactly one picture; the comment owns the picture added below.
    comment.removeAllPictures();
    auto* picture = new TagLib::FLAC::Picture;
    picture->setMimeType(mime_type(tags.cover));
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setData(bytes_of(tags.cover));
    comment.addPicture(picture);
}

bool write_flac(const std::string& path, const MusicTags& tags)
{
    TagLib::FLAC::File file(path.c_str());
    if (!file.isValid())
        return false;
    // True creates a Xiph comment when the FLAC file has none.
    TagLib::Ogg::XiphComment* comment = file.xiphComment(true);
    set_text_tags(*comment, tags);
    add_picture(*comment, tags);
    add_lyric(*comment, tags);
    return file.save();
}

// Shared by Vorbis and Opus, whose tag() is a Xiph comment, so the FLAC helpers apply.
template <typename OggFile> bool write_ogg_as(const std::string& path, const MusicTags& tags)
{
    OggFile file(path.c_str());
    if (!file.isValid() || !file.tag())
        return false;
    set_text_tags(*file.tag(), tags);
    add_picture(*file.tag(), tags);
    add_lyric(*file.tag(), tags);
    return file.save();
}

bool write_ogg(const std::string& path, const MusicTags& tags)
{
    // Vorbis is tried first. An Opus stream fails the Vorbis validity check and falls through, and
    // so does any other false result.
    return write_ogg_as<TagLib::Ogg::Vorbis::File>(path, tags) ||
           write_ogg_as<TagLib::Ogg::Opus::File>(path, tags);
}

} // namespace

TagOutcome write_music_tags(const std::string& path, const MusicTags& tags)
{
    bool written = false;
    switch (format_of(path)) {
    case Format::Mp3:
        written = write_mp3(path, tags);
        break;
    case Format::Mp4:
        written = write_mp4(path, tags);
        break;
    case Format::Flac:
        written = write_flac(path, tags);
        break;
    case Format::Ogg:
        written = write_ogg(path, tags);
        break;
    case Format::Other:
        // Unrecognised content is left untouched and reported apart from a failure.
        return TagOutcome::NoTagFormat;
    }
    return written ? TagOutcome::Written : TagOutcome::Failed;
}
