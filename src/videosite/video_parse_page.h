#pragma once

#include "services/load_error.h"
#include "services/loader.h"
#include "services/menu_commands.h"
#include "videosite/count_text.h"
#include "videosite/input_hint.h"
#include "videosite/part_stream_requests.h"
#include "videosite/stream_choice.h"
#include "videosite/subtitle_choice.h"
#include "videosite/video_download_commands.h"
#include "videosite/video_parse_view.h"
#include "videosite/video_site_client.h"

#include <string>
#include <vector>

class Tips;
class UiKit;
class Workers;

// Page 1 of the video-site tab, behind its VideoParseView: resolves a link, AV or BV number into
// the video's title, cover, description, counters, parts list and the streams on offer (quality,
// codec, audio and subtitle rows), and runs the commands of the parts list's pop-up menu. The page
// keeps the parsed video, its parts with their ticks and the choice; the download commands take
// them as they are when they run.
class VideoParsePage
{
public:
    // Shows the input's hint and the empty rows and registers the page's handlers on `view`. The
    // kit carries the loads' results to the window thread; parts go to `downloads`, their files
    // into `video_dir` (ending in "/").
    VideoParsePage(VideoParseView& view, UiKit& kit, Tips& tips, const VideoSiteClient& site,
                   Workers& workers, VideoPartDownloads downloads, std::string video_dir);

    // The entries of the parts list's pop-up menu: "全选", "反选", "全部取消", then "下载此项" (the
    // current part), "下载选中" (every ticked part) and "下载全部" (every part), in list order.
    std::vector<MenuEntry> menu_entries();

    // Parses `input`, as the parse button does: the lookup runs on a worker and the page shows its
    // answer when it arrives, the button disabled meanwhile.
    void parse(const std::string& input);
    // Puts `input` into the address input (black) and parses it.
    void parse_video(const std::string& input);

    // The video number of the last parse (an AV number in its BV form); empty while a parse runs
    // and when the input held no video number.
    const std::string& current_video_id() const { return video_id_; }
    // The cid of the last parsed video's first part; empty after a failed lookup.
    const std::string& current_first_cid() const { return info_.cid; }
    // The site's id of the chosen video quality; 0 until a parse offers one.
    int selected_video_quality() const { return choice_.quality(); }
    // The site's number of the chosen video codec; 0 while the chosen quality has no stream.
    int selected_codec() const { return choice_.codec(); }
    // The site's id of the chosen audio quality; 192K until the user picks another one.
    int audio_quality_id() const { return choice_.audio(); }
    // The parts of the parsed video, as listed.
    const std::vector<VideoPart>& parts() const { return parts_; }
    // A listed part's cid and title; empty for a row the list does not have.
    std::string row_cid(int row) const;
    std::string row_title(int row) const;
    // The parsed video's title and the bytes of its cover picture.
    const std::string& video_title() const { return info_.title; }
    const std::string& cover_picture() const { return cover_; }
    // The parsed video as the site described it; empty after a failed lookup.
    const VideoInfo& video_info() const { return info_; }
    // The site's language tags of the subtitles chosen for downloads.
    std::vector<std::string> chosen_subtitles() const { return subtitles_.chosen_languages(); }
    // Whether a download command still waits for the site's answer about a part's streams.
    bool asking_streams() const { return stream_requests_.batches_asking() > 0; }

private:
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

    void swap_hint(bool focus_gained, const std::string& text);
    void choose(ChoiceRow row, int entry);
    // Shows the lookup of the video `id` (in its BV form), or clears the page when it failed.
    void show_lookup(const std::string& id, const Loaded<Lookup>& loaded);
    // Replaces everything shown of the last video by the lookup's; an empty one clears the page.
    void show_video(const Lookup& lookup);
    // Shows the quality, codec, audio and subtitle rows of the choice.
    void show_choices();
    void set_checks(bool (*check)(bool checked));
    // The parts the download commands take: the current one, the ticked ones, all.
    std::vector<VideoPart> current_part() const;
    std::vector<VideoPart> ticked_parts() const;
    void download(const std::vector<VideoPart>& parts);

    VideoParseView& view_;
    Tips& tips_;
    const VideoSiteClient& site_;
    VideoPartDownloads downloads_;
    std::string video_dir_;
    bool parsing_ = false;
    std::string video_id_;
    // The video shown: what the site said of it and its cover.
    VideoInfo info_;
    std::string cover_;
    std::vector<VideoPart> parts_;
    std::vector<bool> checked_;
    int current_row_ = -1;
    StreamChoice choice_;
    SubtitleChoice subtitles_;
    // Last, so lookups and stream requests still running are stopped before the rest of the page
    // goes away.
    PartStreamRequests stream_requests_;
    Loader loader_;
};
