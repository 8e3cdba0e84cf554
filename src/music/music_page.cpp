#include "music/music_page.h"

#include "download/download_outcome.h"
#include "kit/row_list_view.h"
#include "music/bounded_jobs.h"
#include "music/lyric_file.h"
#include "music/music_list.h"
#include "music/music_service.h"
#include "music/music_sources.h"
#include "music/music_tags.h"
#include "net/web_action.h"
#include "platform/picture_check.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"
#include "xl/xl_request_rules.h"

namespace {

constexpr const char* input_hint = "音乐地址/音乐名称/音乐ID";
constexpr const char* unreached_text = "无法连接到音乐解析服务";
constexpr const char* refused_text = "音乐解析服务连接失败";
constexpr const char* tag_failed_text = "音乐标签写入失败";
constexpr const char* lyric_failed_text = "歌词文件写入失败";
// Pictures of a page fetched at the same time.
constexpr std::size_t pictures_in_flight = 4;

// The picture at `address`, fetched within the search's action, when a complete 2xx answer
// brings one; empty otherwise.
std::string fetch_picture_bytes(const std::string& address, const WebAction& action)
{
    WebRequest request{address};
    const WebResponse response = action.fetch(request);
    return response.ok() && is_picture(response.body) ? response.body : std::string();
}

std::string page_text(int page, const char* outcome)
{
    return "第 " + std::to_string(page) + " 页解析" + outcome;
}

// The entry of `table` at `index`, or its first entry when nothing valid is chosen.
template <typename Entry> const Entry& chosen(const std::vector<Entry>& table, int index)
{
    return index >= 0 && index < static_cast<int>(table.size())
               ? table[static_cast<std::size_t>(index)]
               : table.front();
}

MusicTrack track_of(const MusicResult& result)
{
    return {result.title, result.author, result.url, {}, result.lrc, result.error};
}

std::vector<MusicTrack> tracks_of(const MusicAnswer& answer)
{
    std::vector<MusicTrack> tracks;
    for (const MusicResult& result : answer.results)
        tracks.push_back(track_of(result));
    return tracks;
}

// Runs on the worker: asks the service for one page, handing the window its rows as the service
// learns them, then fetches the pictures of the results, all within the search's action.
MusicResultPage fetch_result_page(const std::shared_ptr<const MusicService>& service,
                                  const MusicQuery& query, const WebAction& search,
                                  const LoadRun& run,
                                  const std::function<void(std::vector<MusicTrack>)>& known)
{
    const WebAction action = search.with_stop(run.stop());
    const MusicAnswer answer =
        service->answer(query, action, [&run, known](const MusicAnswer& so_far) {
            run.show([known, tracks = tracks_of(so_far)] { known(tracks); });
        });
    MusicResultPage found{query.page,  answer.reached, answer.unreached, answer.parsed,
                          answer.code, answer.error,   tracks_of(answer)};
    run_bounded(found.tracks.size(), pictures_in_flight, [&](std::size_t i) {
        if (!run.stopped())
            found.tracks[i].picture = fetch_picture_bytes(answer.results[i].pic, action);
    });
    return found;
}

// The name a song is saved under, as music players name files.
std::string file_title(const MusicTrack& track)
{
    return track.author.empty() ? track.title : track.author + " - " + track.title;
}

} // namespace

MusicPage::MusicPage(MusicView& view, UiKit& kit, Tips& tips, Workers& workers, MenuCommands& menus,
                     MusicList& results, MusicPageLinks links, MusicPlaces places)
    : view_(view), tips_(tips), results_(results), links_(std::move(links)),
      places_(std::move(places)), search_loader_(workers, kit, WorkService::Music),
      resolve_loader_(workers, kit, WorkService::Music)
{
    create_boxes();
    create_menu(menus);
    // Enter while a search runs starts nothing, as the disabled button does.
    view_.on_search([this](MusicSearchForm form) {
        if (!searching_)
            search(std::move(form));
    });
    view_.on_input_focus([this](bool gained, const std::string& text) { swap_hint(gained, text); });
    results_.control().on_row_double_click([this](int row) {
        if (row >= 0 && row < results_.size())
            links_.play_row(row);
    });
}

void MusicPage::create_boxes()
{
    std::vector<std::string> sources;
    for (const MusicSource& source : music_sources())
        sources.push_back(source.name);
    std::vector<std::string> kinds;
    for (const SearchKind& kind : search_kinds())
        kinds.push_back(kind.title);
    view_.show_choices(sources, kinds);
    view_.show_input(input_hint, true);
}

void MusicPage::create_menu(MenuCommands& menus)
{
    menus.create(PopupMenu::Music, results_.control(),
                 {{"试听音乐", "Music/Menu/Music.png",
                   [this] {
                       const int row = results_.current_row();
                       if (row >= 0)
                           links_.play_row(row);
                   }},
                  {"下载此音乐", "Music/Menu/Down.png", [this] { download_selected(); }},
                  MenuEntry::separator(),
                  {"继续加载", "Music/Menu/Page2.png", [this] { start_search(page_ + 1); }}});
}

void MusicPage::swap_hint(bool focus_gained, const std::string& text)
{
    if (focus_gained && text == input_hint)
        view_.show_input("", false);
    else if (!focus_gained && text.empty())
        view_.show_input(input_hint, true);
}

void MusicPage::search(MusicSearchForm form)
{
    if (form.input.empty() || form.input == input_hint)
        return;
    form_ = std::move(form);
    start_search(1);
}

MusicQuery MusicPage::query_of(int page) const
{
    MusicQuery query;
    query.page = page;
    query.filter = chosen(search_kinds(), form_.kind).filter;
    // An address names its own source.
    query.source = query.filter == "url" ? "_" : chosen(music_sources(), form_.source).code;
    query.input = form_.input;
    return query;
}

void MusicPage::start_search(int page)
{
    searching_ = true;
    view_.enable_search(false);
    page_ = page;
    first_row_ = page == 1 ? 0 : results_.size();
    search_loader_.start(
        [service = places_.service, query = query_of(page),
         search = WebAction::within(action_time_limit_),
         known = std::function<void(std::vector<MusicTrack>)>(
             [this](std::vector<MusicTrack> tracks) { show_known_rows(std::move(tracks)); })](
            const LoadRun& run) { return fetch_result_page(service, query, search, run, known); },
        [this](MusicResultPage found) { show_results(std::move(found)); });
}

void MusicPage::show_known_rows(std::vector<MusicTrack> tracks)
{
    results_.replace_from(first_row_, std::move(tracks));
}

void MusicPage::show_results(MusicResultPage found)
{
    searching_ = false;
    view_.enable_search(true);
    // A service that cannot be reached or refuses says so; an answer that is not JSON changes
    // nothing.
    if (!found.reached) {
        tips_.show_failure(found.unreached ? unreached_text : refused_text);
        return;
    }
    if (!found.parsed)
        return;
    // A refusal says why; the rows stay.
    if (found.code != music_answer_found) {
        tips_.show_failure(found.error.empty() ? "音乐解析失败" : found.error);
        return;
    }
    const bool any = !found.tracks.empty();
    results_.replace_from(first_row_, std::move(found.tracks));
    if (!any)
        tips_.show_failure(found.page == 1 ? "音乐解析失败" : page_text(found.page, "失败"));
    else
        tips_.show_success(found.page == 1 ? "音乐解析完毕" : page_text(found.page, "完毕"));
}

void MusicPage::download_selected()
{
    const int row = results_.current_row();
    if (row < 0)
        return;
    const MusicTrack& track = results_.track(row);
    if (!track.unavailable.empty()) {
        tips_.show_failure(track.unavailable);
        return;
    }
    // The service chooses the address: only a web address is fetched, never a local file.
    if (!xl::is_web_address(track.address)) {
        show_outcome_tip(tips_, outcome_tip(DownloadOutcome::MusicFailed));
        return;
    }
    unresolved_.push_back(track);
    resolve_loader_.start(
        [asked = unresolved_](const LoadRun& run) {
            std::vector<MusicTrack> resolved = asked;
            for (MusicTrack& download : resolved)
                download.address = resolve_final_address(download.address, run.stop());
            return resolved;
        },
        [this](std::vector<MusicTrack> resolved) { add_downloads(std::move(resolved)); });
}

void MusicPage::add_downloads(std::vector<MusicTrack> resolved)
{
    // This load took every download asked for so far.
    unresolved_.clear();
    for (const MusicTrack& download : resolved) {
        // A redirect may lead anywhere: its target is held to the same rule as the address.
        if (!xl::is_web_address(download.address)) {
            show_outcome_tip(tips_, outcome_tip(DownloadOutcome::MusicFailed));
            continue;
        }
        const MusicTags tags{download.title, download.author, download.picture, download.lyric};
        links_.download({download.address, places_.music_dir, download.picture,
                         file_title(download), [this, tags](const std::string& file) {
                             // The file stays whatever happens; a tag or lyric that could not be
                             // written is only reported.
                             if (write_music_tags(file, tags) == TagOutcome::Failed)
                                 tips_.show_failure(tag_failed_text);
                             if (!write_lyric_file(file, tags.lyric))
                                 tips_.show_failure(lyric_failed_text);
                         }});
    }
}
