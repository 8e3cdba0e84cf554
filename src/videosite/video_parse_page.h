#pragma once

#include "kit/window_kit.h"
#include "services/load_error.h"
#include "services/loader.h"
#include "videosite/part_stream_requests.h"
#include "videosite/stream_choice.h"
#include "videosite/subtitle_choice.h"
#include "videosite/video_download_commands.h"
#include "videosite/video_site_client.h"

#include <string>
#include <vector>

class MenuCommands;
class Tips;
class Workers;
struct AppPaths;

// The grey hint of every input that takes a video, and its colours.
inline constexpr const char* video_input_hint = "视频链接/AV号/BV号";
inline constexpr Argb hint_text_color = 0xFFC0C0C0;
inline constexpr Argb typed_text_color = 0xFF000000;

// Shows `hint` in `box` while it is empty and unfocused: gaining the focus removes the hint,
// losing it with nothing typed puts the hint back.
void watch_input_hint(EditBoxView& box, const char* hint);
// The same with the hint of the inputs that take a video.
void watch_video_input_hint(EditBoxView& box);

// Puts `text` into `box` as if typed (black, no hint).
void type_into(EditBoxView& box, const std::string& text);

// A counter as shown on the video page: the number up to 10000, above that in units of 10 000
// rounded to two decimals without trailing zeros and followed by "万" (123456 gives "12.35万").
std::string count_text(long long count);

// Page 1 of the video-site tab: resolves a link, AV or BV number into the video's title, cover,
// description, counters, parts list and the streams on offer (quality, codec and audio rows), and
// runs the tick commands of the parts list's pop-up menu. The download commands read the page
// state through the getters.
class VideoParsePage
{
public:
    // Sets up the parts list and its pop-up menu, whose download commands hand parts to
    // `downloads`, and registers the page's event handlers.
    VideoParsePage(UiKit& kit, Tips& tips, const VideoSiteClient& site, Workers& workers,
                   MenuCommands& menus, VideoPartDownloads downloads, const AppPaths& paths);

    // Parses the address input, as a click on the parse button does: the lookup runs on a
    // worker and the page shows its answer when it arrives, the button disabled meanwhile.
    void parse();
    // Puts `input` into the address input (black) and parses it.
    void parse_video(const std::string& input);

    // The video number of the last parse (an AV number in its BV form); empty while a parse runs
    // and when the input held no video number.
    const std::string& current_video_id() const { return current_video_id_; }
    // The cid of the last parsed video's first part; empty after a failed lookup.
    const std::string& current_first_cid() const { return current_first_cid_; }
    // The site's id of the chosen video quality; 0 until a parse offers one.
    int selected_video_quality() const { return choice_.quality(); }
    // The site's number of the chosen video codec; 0 while the chosen quality has no stream.
    int selected_codec() const { return choice_.codec(); }
    // The site's id of the chosen audio quality; 192K until the user picks another one.
    int audio_quality_id() const { return choice_.audio(); }
    // A row's cid (hidden column "状态") and part title (column "视频标题").
    std::string row_cid(int row) const;
    std::string row_title(int row) const;
    // The parsed video's title and the bytes of its cover picture.
    std::string video_title() const;
    std::string cover_picture() const;
    // The parsed video as the site described it; empty after a failed lookup.
    const VideoInfo& video_info() const { return shown_info_; }
    // The site's language tags of the subtitles chosen for downloads.
    std::vector<std::string> chosen_subtitles() const { return subtitles_.chosen_languages(); }
    // Whether a download command still waits for the site's answer about a part's streams.
    bool asking_streams() const { return stream_requests_.batches_asking() > 0; }

private:
    void create_parts_list(const std::string& kernel_skin_dir);
    void create_menu(MenuCommands& menus, VideoPartDownloads downloads,
                     const std::string& video_dir);
    // What a lookup found: the video (empty when it failed), its cover and the streams its first
    // part offers.
    struct Lookup
    {
        VideoInfo info;
        std::string cover;
        StreamOffer offer;
        // Set when the risk control refused the stream answer: the video shows, the tip says why
        // nothing can be downloaded.
        SiteRefusal qualities_refusal = SiteRefusal::None;
        // The first part's subtitles and chapters.
        PlayerInfo player;
    };

    // Shows the lookup of the video `id` (in its BV form), or clears the page when it failed.
    void show_lookup(const std::string& id, const Loaded<Lookup>& loaded);
    // Replaces everything shown of the last video by the lookup's; an empty one clears the page.
    void show_video(const Lookup& lookup);
    void show_parts(const VideoInfo& info);
    void show_counters(const VideoInfo& info);
    // Shows the quality, codec and audio rows of the choice.
    void show_choices();
    void show_codecs();
    void set_row_checks(bool (*check)(bool checked));

    UiKit& kit_;
    Tips& tips_;
    const VideoSiteClient& site_;
    bool parsing_ = false;
    std::string current_video_id_;
    std::string current_first_cid_;
    StreamChoice choice_;
    VideoInfo shown_info_;
    EditBoxView& address_input_;
    ButtonView& parse_button_;
    ColumnListView& parts_;
    LabelView& title_;
    EditBoxView& description_;
    PictureView& cover_;
    ToolbarView& counters_;
    ToolbarView& video_qualities_;
    ToolbarView& codecs_;
    ToolbarView& audio_qualities_;
    SubtitleChoice subtitles_;
    // Last, so lookups and stream requests still running are stopped before the rest of the page
    // goes away.
    PartStreamRequests stream_requests_;
    Loader loader_;
};
