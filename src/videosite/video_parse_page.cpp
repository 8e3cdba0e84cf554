/*
 * Runs the video parse page. The constructor wires the view's events to the page. parse hands each
 * lookup to a worker through loader_, and show_lookup, carried back to the window thread by the
 * kit, replaces the shown video, parts, ticks and choice rows. The parsing_ flag and the disabled
 * button bracket each lookup from parse to show_lookup, so at most one runs at a time. show_video
 * resets checked_ and current_row_ with every answer, which keeps them in step with parts_. Menu
 * commands read this state only when they run, and hand it with the chosen streams and subtitles
 * to download_parts.
 */
#include "videosite/video_parse_page.h"

#include "services/tips.h"
#include "videosite/bv_number.h"
#include "videosite/picture_fetch.h"

#include <charconv>

namespace {

constexpr const char* parsed_tip = "视频解析完成";
constexpr const char* failed_tip = "视频解析失败";

// The leading decimal number of a text; 0 when there is none or it does not fit.
long long to_number(const std::string& text)
{
    // from_chars leaves value untouched on failure, so a text with no leading digits, or one too
    // large for long long, gives 0; "123abc" gives 123.
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

std::vector<std::string> counter_titles(const VideoInfo& info)
{
    // Each label is paired with a pointer into info.stat so one loop formats all six in the
    // counter bar's order; a stat text that is not a number counts as 0.
    const std::pair<const char*, const std::string*> counters[] = {
        {"播放：", &info.stat.view},  {"投币：", &info.stat.coin},     {"点赞：", &info.stat.like},
        {"评论：", &info.stat.reply}, {"收藏：", &info.stat.favorite}, {"转发：", &info.stat.share},
    };
    std::vector<std::string> titles;
    for (const auto& [name, value] : counters)
        titles.push_back(name + count_text(to_number(*value)));
    return titles;
}

std::vector<VideoPart> parts_of(const VideoInfo& info)
{
    std::vector<VideoPart> parts;
    for (const VideoPage& page : info.pages)
        parts.push_back({"P" + page.page, page.part, page.duration, page.cid});
    return parts;
}

// The id of entry `entry` of `rows`; 0 for an entry the rows do not hold.
int entry_id(const std::vector<ChoiceEntry>& rows, int entry)
{
    // Negative or past-the-end entries, such as entry 5 of 3 rows, give 0 instead of reading
    // outside the rows.
    return entry >= 0 && entry < static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(entry)].id
               : 0;
}

} // namespace

VideoParsePage::VideoParsePage(VideoParseView& view, UiKit& kit, Tips& tips,
                               const VideoSiteClient& site, Workers& workers,
                               VideoPartDownloads downloads, std::string video_dir)
    : view_(view), tips_(tips), site_(site), downloads_(std::move(downloads)),
      video_dir_(std::move(video_dir)), stream_requests_(workers, kit),
      loader_(workers, kit, WorkService::VideoSite)
{
    // Every handler captures this, so the view must not call them once the page is gone.
    view_.on_parse([this](const std::string& input) { parse(input); });
    view_.on_input_focus([this](bool gained, const std::string& text) { swap_hint(gained, text); });
    view_.on_part_check([this](int row, bool checked) {
        // Only rows the current parts list has are stored; a row outside it is ignored.
        if (row >= 0 && static_cast<std::size_t>(row) < checked_.size())
            checked_[static_cast<std::size_t>(row)] = checked;
    });
    // -1 means no current row, which current_part turns into no parts.
    view_.on_current_part([this](int row) { current_row_ = row; });
    view_.on_choice([this](ChoiceRow row, int entry) { choose(row, entry); });
    // Before any parse, the hint is shown and the choice rows are drawn from the still empty
    // choice and subtitles.
    view_.show_input(video_input_hint, true);
    show_choices();
}

std::vector<MenuEntry> VideoParsePage::menu_entries()
{
    // Each command reads the page's state when it runs, not when the menu is built; the
    // captureless lambdas convert to set_checks' function pointer.
    return {
        {"全选", "Video/Menu/CheckAll.png", [this] { set_checks([](bool) { return true; }); }},
        {"反选", "Video/Menu/Invert.png", [this] { set_checks([](bool on) { return !on; }); }},
        {"全部取消", "Video/Menu/Cancel.png", [this] { set_checks([](bool) { return false; }); }},
        MenuEntry::separator(),
        {"下载此项", "Video/Menu/Down.png", [this] { download(current_part()); }},
        {"下载选中", "Video/Menu/Current.png", [this] { download(ticked_parts()); }},
        {"下载全部", "Video/Menu/DownAll.png", [this] { download(parts_); }},
    };
}

void VideoParsePage::swap_hint(bool focus_gained, const std::string& text)
{
    // An empty optional from text_after_focus leaves the input as it is.
    if (const auto shown = text_after_focus(focus_gained, text, video_input_hint))
        view_.show_input(shown->text, shown->hint);
}

void VideoParsePage::parse_video(const std::string& input)
{
    // The input is shown in black first, so it stays shown even when parse ignores it because a
    // lookup is already running.
    view_.show_input(input, false);
    parse(input);
}

void VideoParsePage::parse(const std::string& input)
{
    // Enter in the input reaches here too, so the disabled button alone does not keep a second
    // parse out.
    if (parsing_)
        return;
    // Set before anything else, so a second request arriving before show_lookup returns at once.
    parsing_ = true;
    view_.enable_parse(false);
    // Cleared right away, so current_video_id reads empty until show_lookup stores the new id.
    video_id_.clear();

    std::string id = video_id_in(input);
    if (id.empty()) {
        // The previous video must not stay on screen as if it were the answer to this input.
        // Nothing to ask the site about: the page clears as after a failed lookup.
        show_lookup(id, LoadError::Refused);
        // show_lookup releases parsing_ and the button, so this early path leaves no lookup marked
        // as running.
        return;
    }
    // The first lambda runs on a worker with a client copy from for_worker, which keeps its own
    // failure records; the second receives the Loaded result and shows it.
    loader_.start(
        [id, site = site_.for_worker()](const LoadRun& run) -> Loaded<Lookup> {
            // Every request below, the cover included, goes through this copy, so stopping the run
            // cuts them short.
            const VideoSiteClient stoppable = site.with_stop(run.stop());
            Lookup lookup;
            // get_video_info rewrites its id argument into the BV form, so a copy is passed and
            // the captured id is left as it was.
            std::string asked = id;
            // An answer without parts is a failed lookup too: nothing of it is shown.
            if (stoppable.get_video_info(asked, lookup.info) == 0)
                return stoppable.load_error().value_or(LoadError::Refused);
            lookup.cover = fetch_picture(lookup.info.pic, stoppable.action());
            // A failed stream offer does not fail the lookup: the video still shows, and only the
            // refusal is kept for the tip.
            if (!stoppable.get_stream_offer(lookup.info.bvid, lookup.info.cid, lookup.offer))
                lookup.qualities_refusal = stoppable.refusal();
            // Without player info, lookup.player stays default-constructed.
            if (std::optional<PlayerInfo> player =
                    stoppable.get_player_info(lookup.info.bvid, lookup.info.cid))
                lookup.player = std::move(*player);
            return lookup;
        },
        [this, id = video_id_as_bv(id)](const Loaded<Lookup>& loaded) { show_lookup(id, loaded); });
}

void VideoParsePage::show_lookup(const std::string& id, const Loaded<Lookup>& loaded)
{
    const Lookup nothing;
    // On failure an empty Lookup is shown, which clears the details, parts and choice rows.
    const Lookup& lookup = loaded.ok() ? loaded.records() : nothing;
    show_video(lookup);
    video_id_ = id;
    // A refused stream answer gets the failure tip even though the video parsed; otherwise the tip
    // is success, or the text site_failure_text picks for the error.
    if (loaded.ok() && lookup.qualities_refusal != SiteRefusal::None)
        tips_.show_failure(refusal_text(lookup.qualities_refusal));
    else if (loaded.ok())
        tips_.show_success(parsed_tip);
    else
        tips_.show_failure(site_failure_text(loaded.error(), failed_tip));
    // Only here are the button and parsing_ released, so every path through parse ends in this
    // method.
    view_.enable_parse(true);
    parsing_ = false;
}

void VideoParsePage::show_video(const Lookup& lookup)
{
    info_ = lookup.info;
    cover_ = lookup.cover;
    parts_ = parts_of(info_);
    // One tick per part, all off, matching the rows show_parts draws; the old current row may no
    // longer exist, so it is reset to -1.
    checked_.assign(parts_.size(), false);
    current_row_ = -1;
    view_.show_parts(parts_);
    view_.show_details({info_.title, info_.desc, cover_, counter_titles(info_)});
    choice_.offer(lookup.offer);
    // An empty BV number comes from an empty Lookup, so the subtitles are cleared instead of being
    // offered a default player.
    if (info_.bvid.empty())
        subtitles_.clear();
    else
        subtitles_.offer(lookup.player);
    show_choices();
}

void VideoParsePage::show_choices()
{
    // The four rows are redrawn together from the choice and subtitle state.
    view_.show_choice_row(ChoiceRow::Quality, choice_.quality_rows());
    view_.show_choice_row(ChoiceRow::Codec, choice_.codec_rows());
    view_.show_choice_row(ChoiceRow::Audio, choice_.audio_rows());
    view_.show_choice_row(ChoiceRow::Subtitle, subtitles_.rows());
}

// The rows are handed over from the choice, so an entry's index is its row in the choice's rows.
void VideoParsePage::choose(ChoiceRow row, int entry)
{
    switch (row) {
    case ChoiceRow::Quality:
        // entry_id maps the clicked index to that entry's id; an index outside the rows passes 0.
        choice_.choose_quality(entry_id(choice_.quality_rows(), entry));
        view_.mark_choice_row(row, choice_.quality_rows());
        // Each quality has codecs of its own.
        view_.show_choice_row(ChoiceRow::Codec, choice_.codec_rows());
        break;
    case ChoiceRow::Codec:
        choice_.choose_codec(entry_id(choice_.codec_rows(), entry));
        view_.mark_choice_row(row, choice_.codec_rows());
        break;
    case ChoiceRow::Audio:
        choice_.choose_audio(entry_id(choice_.audio_rows(), entry));
        view_.mark_choice_row(row, choice_.audio_rows());
        break;
    case ChoiceRow::Subtitle:
        // Subtitle entries are toggled by index instead of being chosen by id.
        subtitles_.toggle(entry);
        view_.mark_choice_row(row, subtitles_.rows());
        break;
    }
}

void VideoParsePage::set_checks(bool (*check)(bool checked))
{
    // Applies check to each tick; the invert command, for instance, turns {true, false} into
    // {false, true}. All ticks are then redrawn at once.
    for (std::size_t row = 0; row < checked_.size(); ++row)
        checked_[row] = check(checked_[row]);
    view_.show_part_checks(checked_);
}

std::vector<VideoPart> VideoParsePage::current_part() const
{
    // No current row, or one past the list, gives an empty vector, so download receives no parts.
    if (current_row_ < 0 || static_cast<std::size_t>(current_row_) >= parts_.size())
        return {};
    return {parts_[static_cast<std::size_t>(current_row_)]};
}

std::vector<VideoPart> VideoParsePage::ticked_parts() const
{
    std::vector<VideoPart> ticked;
    // checked_ holds parts_.size() entries, because show_video sets both together.
    for (std::size_t row = 0; row < parts_.size(); ++row) {
        if (checked_[row])
            ticked.push_back(parts_[row]);
    }
    return ticked;
}

void VideoParsePage::download(const std::vector<VideoPart>& parts)
{
    // The streams and subtitles are read at the moment the command runs, not when the video was
    // parsed.
    const ChosenVideo video{video_id_,
                            info_,
                            cover_,
                            choice_.quality(),
                            choice_.codec(),
                            choice_.audio(),
                            subtitles_.chosen_languages()};
    // download_parts receives the page's request tracker, tips, client, downloads and folder
    // bundled together with the chosen video.
    download_parts({stream_requests_, tips_, site_, downloads_, video_dir_}, video, parts);
}

std::string VideoParsePage::row_cid(int row) const
{
    // Rows outside the list, -1 included, give an empty cid.
    return row >= 0 && static_cast<std::size_t>(row) < parts_.size()
               ? parts_[static_cast<std::size_t>(row)].cid
               : std::string();
}

std::string VideoParsePage::row_title(int row) const
{
    // The same bounds as row_cid: an unknown row gives an empty title.
    return row >= 0 && static_cast<std::size_t>(row) < parts_.size()
               ? parts_[static_cast<std::size_t>(row)].title
               : std::string();
}
