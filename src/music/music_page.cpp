#include "music/music_page.h"

#include "download/download_list.h"
#include "kit/window_kit.h"
#include "music/music_sources.h"
#include "music/preview_player.h"
#include "net/web_fetch.h"
#include "platform/picture_check.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* post_timer = "音乐页投递";
constexpr const char* source_box = "组合框_音乐解析_解析接口";
constexpr const char* kind_box = "组合框_音乐解析_解析类型";
constexpr const char* input_box = "编辑框_音乐解析_Input";
constexpr const char* search_button = "按钮_音乐解析_解析";
constexpr const char* music_list = "列表框_音乐解析";

constexpr const char* input_hint = "音乐地址/音乐名称/音乐ID";
constexpr Argb hint_color = 0xFFC0C0C0;
constexpr Argb typed_color = 0xFF000000;
constexpr const char* unreachable_text = "音乐解析服务连接失败";
constexpr const char* tag_failed_text = "音乐标签写入失败";

constexpr int row_height = 50;
constexpr int picture_cell = 0;
constexpr int title_cell = 1;
constexpr int author_cell = 2;
constexpr int address_cell = 3;

// The picture at `address` when a complete 2xx answer brings one; empty otherwise.
std::string fetch_picture_bytes(const std::string& address)
{
    WebRequest request{address};
    const WebResponse response = web_fetch(request);
    return response.ok() && is_picture(response.body) ? response.body : std::string();
}

std::string page_text(int page, const char* outcome)
{
    return "第 " + std::to_string(page) + " 页解析" + outcome;
}

} // namespace

MusicPage::MusicPage(UiKit& kit, Tips& tips, Workers& workers, MenuCommands& menus,
                     PreviewPlayer& player, DownloadList& downloads, MusicPlaces places)
    : kit_(kit), tips_(tips), workers_(workers), player_(player), downloads_(downloads),
      places_(std::move(places))
{
    create_list();
    create_boxes();
    create_menu(menus);
    kit_.on_click(search_button, [this] { search(); });
    kit_.on_key_up(input_box, [this](int key) {
        if (key == kit_key_enter && kit_.enabled(search_button))
            search();
    });
    kit_.on_focus(input_box, [this](bool gained) {
        EditBoxView& input = kit_.edit_box(input_box);
        if (gained && input.text() == input_hint) {
            input.set_text("");
            input.set_text_color(typed_color);
        } else if (!gained && input.text().empty()) {
            input.set_text(input_hint);
            input.set_text_color(hint_color);
        }
    });
    kit_.row_list(music_list).on_row_double_click([this](int row) {
        if (row >= 0)
            player_.play_row(row);
    });
}

void MusicPage::create_list()
{
    ColumnListView& list = kit_.column_list(music_list);
    list.insert_column("", 60, 32);
    list.insert_column("音乐名称", 500);
    list.insert_column("作者", 200);
    list.insert_column("下载地址", 0);
}

void MusicPage::create_boxes()
{
    ComboBoxView& sources = kit_.combo_box(source_box);
    for (const MusicSource& source : music_sources())
        sources.insert_item(source.name, source.code);
    sources.set_current_index(0);
    ComboBoxView& kinds = kit_.combo_box(kind_box);
    for (const SearchKind& kind : search_kinds())
        kinds.insert_item(kind.title, kind.filter);
    kinds.set_current_index(0);
    EditBoxView& input = kit_.edit_box(input_box);
    input.set_text(input_hint);
    input.set_text_color(hint_color);
}

void MusicPage::create_menu(MenuCommands& menus)
{
    menus.create(PopupMenu::Music, music_list,
                 {{"试听音乐", "Music/Menu/Music.png",
                   [this] {
                       const int row = kit_.current_row(music_list);
                       workers_.start_worker(
                           [this, row](std::stop_token) { player_.play_row(row); });
                   }},
                  {"下载此音乐", "Music/Menu/Down.png", [this] { download_selected(); }},
                  MenuEntry::separator(),
                  {"继续加载", "Music/Menu/Page2.png", [this] { start_search(page_ + 1); }}});
}

void MusicPage::search()
{
    const std::string input = kit_.edit_box(input_box).text();
    if (input.empty() || input == input_hint)
        return;
    start_search(1);
}

void MusicPage::start_search(int page)
{
    workers_.start_worker([this, page](std::stop_token) { search_page(page); });
}

MusicQuery MusicPage::query_of(int page)
{
    MusicQuery query;
    query.page = page;
    const auto& kinds = search_kinds();
    const int kind = kit_.combo_box(kind_box).current_index();
    query.filter = kind >= 0 && kind < static_cast<int>(kinds.size())
                       ? kinds[static_cast<std::size_t>(kind)].filter
                       : kinds.front().filter;
    const auto& sources = music_sources();
    const int source = kit_.combo_box(source_box).current_index();
    if (query.filter == "url")
        query.source = "_";
    else
        query.source = source >= 0 && source < static_cast<int>(sources.size())
                           ? sources[static_cast<std::size_t>(source)].code
                           : sources.front().code;
    query.input = kit_.edit_box(input_box).text();
    return query;
}

void MusicPage::search_page(int page)
{
    kit_.set_enabled(search_button, false);
    {
        const std::lock_guard loading(workers_.loader_lock());
        page_ = page;
        show_answer(page, search_music(places_.service, query_of(page)));
    }
    kit_.set_enabled(search_button, true);
}

void MusicPage::show_answer(int page, const MusicAnswer& answer)
{
    // A service that cannot be reached says so; an answer that is not JSON changes nothing.
    if (!answer.reached) {
        tips_.show_failure(unreachable_text);
        return;
    }
    if (!answer.parsed)
        return;
    RowListView& list = kit_.row_list(music_list);
    if (page == 1)
        list.clear_rows();
    std::vector<ListRow> rows;
    for (const MusicResult& result : answer.results) {
        ListRow row;
        row.cells = {"", result.title, result.author, result.url};
        row.height = row_height;
        row.pictures.push_back({picture_cell, fetch_picture_bytes(result.pic)});
        rows.push_back(std::move(row));
    }
    list.add_rows(std::move(rows));
    if (answer.results.empty())
        tips_.show_failure(page == 1 ? "音乐解析失败" : page_text(page, "失败"));
    else
        tips_.show_success(page == 1 ? "音乐解析完毕" : page_text(page, "完毕"));
}

void MusicPage::download_selected()
{
    RowListView& list = kit_.row_list(music_list);
    const int row = list.current_row();
    if (row < 0)
        return;
    const std::string address = list.cell_text(row, address_cell);
    const std::string picture = list.cell_picture(row, picture_cell);
    const std::string title = list.cell_text(row, title_cell);
    const std::string author = list.cell_text(row, author_cell);
    // Resolving the address asks the network: a worker does it, the window adds the row.
    workers_.start_worker([this, address, picture, title, author](std::stop_token) {
        const std::string final_address = resolve_final_address(address);
        post_to_window([this, final_address, picture, title, author] {
            add_download(final_address, picture, title, author);
        });
    });
}

void MusicPage::add_download(const std::string& address, const std::string& picture,
                             const std::string& title, const std::string& author)
{
    const MusicTags tags{title, author, picture};
    downloads_.add_download_row(
        DownloadKind::Music, address, "", places_.music_dir, picture, title, "",
        [this, tags](const std::string& file) { tag_download(file, tags); });
}

void MusicPage::tag_download(const std::string& file, const MusicTags& tags)
{
    // The file stays whatever happens; a tag that could not be written is only reported.
    if (write_music_tags(file, tags) == TagOutcome::Failed)
        tips_.show_failure(tag_failed_text);
}

void MusicPage::post_to_window(std::function<void()> routine)
{
    {
        const std::lock_guard lock(posted_mutex_);
        posted_.push_back(std::move(routine));
    }
    kit_.start_timer(main_window, post_timer, 1, [this] { run_posted(); });
}

void MusicPage::run_posted()
{
    kit_.kill_timer(main_window, post_timer);
    std::vector<std::function<void()>> routines;
    {
        const std::lock_guard lock(posted_mutex_);
        routines.swap(posted_);
    }
    for (const auto& routine : routines)
        routine();
}
