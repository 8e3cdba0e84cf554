#include "music/music_page.h"

#include "download/download_list.h"
#include "download/download_outcome.h"
#include "music/music_sources.h"
#include "music/music_tags.h"
#include "music/preview_player.h"
#include "net/web_action.h"
#include "platform/picture_check.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"
#include "xl/xl_request_rules.h"

namespace {

constexpr const char* music_list = "列表框_音乐解析";

constexpr const char* input_hint = "音乐地址/音乐名称/音乐ID";
constexpr Argb hint_color = 0xFFC0C0C0;
constexpr Argb typed_color = 0xFF000000;
constexpr const char* unreached_text = "无法连接到音乐解析服务";
constexpr const char* refused_text = "音乐解析服务连接失败";
constexpr const char* tag_failed_text = "音乐标签写入失败";

constexpr int row_height = 50;
constexpr int picture_cell = 0;
constexpr int title_cell = 1;
constexpr int author_cell = 2;
constexpr int address_cell = 3;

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

// Runs on the worker: asks the service for one page, then fetches the
// picture of every result, all within the search's action.
MusicResultPage fetch_result_page(const std::string& service, const MusicQuery& query,
                                  const WebAction& search, const LoadRun& run)
{
    const WebAction action = search.with_stop(run.stop());
    const MusicAnswer answer = search_music(service, query, action);
    MusicResultPage found{query.page, answer.reached, answer.unreached, answer.parsed, {}};
    for (const MusicResult& result : answer.results) {
        if (run.stopped())
            break;
        found.rows.push_back({{"", result.title, result.author, result.url},
                              row_height,
                              {},
                              {{picture_cell, fetch_picture_bytes(result.pic, action)}}});
    }
    return found;
}

} // namespace

MusicPage::MusicPage(UiKit& kit, Tips& tips, Workers& workers, MenuCommands& menus,
                     PreviewPlayer& player, DownloadList& downloads, MusicPlaces places)
    : tips_(tips), player_(player), downloads_(downloads), places_(std::move(places)),
      sources_(kit.combo_box("组合框_音乐解析_解析接口")),
      kinds_(kit.combo_box("组合框_音乐解析_解析类型")),
      input_(kit.edit_box("编辑框_音乐解析_Input")),
      search_button_(kit.button("按钮_音乐解析_解析")), list_(kit.column_list(music_list)),
      search_loader_(workers, kit, WorkService::Music),
      resolve_loader_(workers, kit, WorkService::Music)
{
    create_list();
    create_boxes();
    create_menu(menus);
    search_button_.on_click([this] { search(); });
    input_.on_key_up([this](int key) {
        if (key == kit_key_enter && search_button_.enabled())
            search();
    });
    input_.on_focus([this](bool gained) { swap_hint(gained); });
    list_.on_row_double_click([this](int row) {
        if (row >= 0)
            player_.play_row(row);
    });
}

void MusicPage::create_list()
{
    list_.insert_column("", 60, 32);
    list_.insert_column("音乐名称", 500);
    list_.insert_column("作者", 200);
    list_.insert_column("下载地址", 0);
}

void MusicPage::create_boxes()
{
    for (const MusicSource& source : music_sources())
        sources_.insert_item(source.name, source.code);
    sources_.set_current_index(0);
    for (const SearchKind& kind : search_kinds())
        kinds_.insert_item(kind.title, kind.filter);
    kinds_.set_current_index(0);
    input_.set_text(input_hint);
    input_.set_text_color(hint_color);
}

void MusicPage::create_menu(MenuCommands& menus)
{
    menus.create(PopupMenu::Music, list_,
                 {{"试听音乐", "Music/Menu/Music.png",
                   [this] {
                       const int row = list_.current_row();
                       if (row >= 0)
                           player_.play_row(row);
                   }},
                  {"下载此音乐", "Music/Menu/Down.png", [this] { download_selected(); }},
                  MenuEntry::separator(),
                  {"继续加载", "Music/Menu/Page2.png", [this] { start_search(page_ + 1); }}});
}

void MusicPage::swap_hint(bool focus_gained)
{
    if (focus_gained && input_.text() == input_hint) {
        input_.set_text("");
        input_.set_text_color(typed_color);
    } else if (!focus_gained && input_.text().empty()) {
        input_.set_text(input_hint);
        input_.set_text_color(hint_color);
    }
}

void MusicPage::search()
{
    const std::string input = input_.text();
    if (input.empty() || input == input_hint)
        return;
    start_search(1);
}

MusicQuery MusicPage::query_of(int page) const
{
    MusicQuery query;
    query.page = page;
    query.filter = chosen(search_kinds(), kinds_.current_index()).filter;
    // An address names its own source.
    query.source =
        query.filter == "url" ? "_" : chosen(music_sources(), sources_.current_index()).code;
    query.input = input_.text();
    return query;
}

void MusicPage::start_search(int page)
{
    search_button_.set_enabled(false);
    page_ = page;
    search_loader_.start(
        [service = places_.service, query = query_of(page),
         search = WebAction::within(action_time_limit_)](const LoadRun& run) {
            return fetch_result_page(service, query, search, run);
        },
        [this](MusicResultPage found) { show_results(std::move(found)); });
}

void MusicPage::show_results(MusicResultPage found)
{
    search_button_.set_enabled(true);
    // A service that cannot be reached or refuses says so; an answer that is not JSON changes
    // nothing.
    if (!found.reached) {
        tips_.show_failure(found.unreached ? unreached_text : refused_text);
        return;
    }
    if (!found.parsed)
        return;
    if (found.page == 1)
        list_.clear_rows();
    const bool any = !found.rows.empty();
    list_.add_rows(std::move(found.rows));
    if (!any)
        tips_.show_failure(found.page == 1 ? "音乐解析失败" : page_text(found.page, "失败"));
    else
        tips_.show_success(found.page == 1 ? "音乐解析完毕" : page_text(found.page, "完毕"));
}

void MusicPage::download_selected()
{
    const int row = list_.current_row();
    if (row < 0)
        return;
    // The service chooses the address: only a web address is fetched, never a local file.
    if (!xl::is_web_address(list_.cell_text(row, address_cell))) {
        show_outcome_tip(tips_, outcome_tip(DownloadOutcome::MusicFailed));
        return;
    }
    unresolved_.push_back({list_.cell_text(row, address_cell),
                           list_.cell_picture(row, picture_cell), list_.cell_text(row, title_cell),
                           list_.cell_text(row, author_cell)});
    resolve_loader_.start(
        [asked = unresolved_](const LoadRun& run) {
            std::vector<MusicDownload> resolved = asked;
            for (MusicDownload& download : resolved)
                download.address = resolve_final_address(download.address, run.stop());
            return resolved;
        },
        [this](std::vector<MusicDownload> resolved) { add_downloads(std::move(resolved)); });
}

void MusicPage::add_downloads(std::vector<MusicDownload> resolved)
{
    // This load took every download asked for so far.
    unresolved_.clear();
    for (const MusicDownload& download : resolved) {
        // A redirect may lead anywhere: its target is held to the same rule as the address.
        if (!xl::is_web_address(download.address)) {
            show_outcome_tip(tips_, outcome_tip(DownloadOutcome::MusicFailed));
            continue;
        }
        const MusicTags tags{download.title, download.author, download.picture};
        downloads_.add_download_row(DownloadKind::Music, download.address, "", places_.music_dir,
                                    download.picture, download.title, "",
                                    [this, tags](const std::string& file) {
                                        // The file stays whatever happens; a tag that could not
                                        // be written is only reported.
                                        if (write_music_tags(file, tags) == TagOutcome::Failed)
                                            tips_.show_failure(tag_failed_text);
                                    });
    }
}
