#include "videosite/video_parse_page.h"

#include "data/file_paths.h"
#include "services/app_paths.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "videosite/bv_number.h"
#include "videosite/picture_fetch.h"
#include "videosite/video_download_commands.h"
#include "videosite/video_site_client.h"

#include <charconv>
#include <vector>

namespace {

constexpr const char* address_input = "编辑框_视频解析_地址";
constexpr const char* parse_button = "按钮_视频解析_解析";
constexpr const char* parts_list = "列表框_视频解析";
constexpr const char* title_label = "标签_视频解析_标题";
constexpr const char* description_box = "编辑框_视频解析_描述";
constexpr const char* cover_box = "图片框_视频解析_封面";
constexpr const char* counter_bar = "工具条_视频信息";
constexpr const char* video_quality_bar = "工具条_视频品质";
constexpr const char* codec_bar = "工具条_视频编码";
constexpr const char* audio_quality_bar = "工具条_音频品质";
constexpr const char* subtitle_bar = "工具条_字幕语言";

constexpr const char* parsed_tip = "视频解析完成";
constexpr const char* failed_tip = "视频解析失败";

// Columns of the parts list; the hidden "状态" column carries the part's cid.
constexpr int title_column = 1;
constexpr int cid_column = 3;
constexpr int part_row_height = 32;

// The audio and codec rows share one line; the quality buttons are as wide as their titles.
constexpr int audio_button_width = 88;
constexpr int codec_button_width = 70;
constexpr Argb available_color = 0xFF000000;
constexpr Argb unavailable_color = 0xFF808080;

// The leading decimal number of a text; 0 when there is none or it does not fit.
long long to_number(const std::string& text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

// The width a title takes on a button: the window's font draws a Latin letter or digit about 7
// pixels wide and an ideograph about 13, with 10 pixels around them.
int title_width(const std::string& title)
{
    int width = 10;
    for (const char byte : title) {
        const auto code = static_cast<unsigned char>(byte);
        width += code < 0x80 ? 7 : code >= 0xC0 ? 13 : 0;
    }
    return width;
}

// The width of each row's button: its title's, all narrowed alike when together they would not
// fit into `room` (up to ten qualities share one line).
std::vector<int> fitted_widths(const std::vector<ChoiceEntry>& rows, int room)
{
    std::vector<int> widths;
    int total = 0;
    for (const ChoiceEntry& row : rows) {
        widths.push_back(title_width(row.title));
        total += widths.back();
    }
    if (total > room && room > 0) {
        for (int& width : widths)
            width = width * room / total;
    }
    return widths;
}

// Shows `rows` as the buttons of `bar`, each as wide as `widths` says: disabled ones grey, the
// chosen one selected.
void show_rows(ToolbarView& bar, const std::vector<ChoiceEntry>& rows,
               const std::vector<int>& widths)
{
    bar.delete_buttons();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ChoiceEntry& row = rows[index];
        const int button = bar.insert_button(row.title, widths[index], std::to_string(row.id));
        bar.set_button_text_color(button, row.enabled ? available_color : unavailable_color);
        bar.set_button_enabled(button, row.enabled);
        bar.set_button_selected(button, row.chosen);
    }
}

// Marks the chosen row's button of `bar`, which shows `rows` already. The clicked button's bar is
// only marked, not drawn again: its buttons stay while their click is handled.
void show_selection(ToolbarView& bar, const std::vector<ChoiceEntry>& rows)
{
    for (std::size_t row = 0; row < rows.size(); ++row)
        bar.set_button_selected(static_cast<int>(row), rows[row].chosen);
}

// The id of the row a button shows; 0 for a button the rows do not hold.
int row_id(const std::vector<ChoiceEntry>& rows, int button)
{
    return button >= 0 && button < static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(button)].id
               : 0;
}

} // namespace

void watch_input_hint(EditBoxView& box, const char* hint)
{
    box.on_focus([&box, hint](bool gained) {
        if (gained && box.text() == hint) {
            box.set_text("");
            box.set_text_color(typed_text_color);
        } else if (!gained && box.text().empty()) {
            box.set_text(hint);
            box.set_text_color(hint_text_color);
        }
    });
}

void watch_video_input_hint(EditBoxView& box)
{
    watch_input_hint(box, video_input_hint);
}

void type_into(EditBoxView& box, const std::string& text)
{
    box.set_text(text);
    box.set_text_color(typed_text_color);
}

std::string count_text(long long count)
{
    if (count < 10001)
        return std::to_string(count);
    // Hundredths of 10 000, rounded half up without overflowing.
    const long long hundredths = count / 100 + (count % 100 >= 50 ? 1 : 0);
    std::string text = std::to_string(hundredths / 100);
    const int fraction = static_cast<int>(hundredths % 100);
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text + "万";
}

VideoParsePage::VideoParsePage(UiKit& kit, Tips& tips, const VideoSiteClient& site,
                               Workers& workers, MenuCommands& menus, VideoPartDownloads downloads,
                               const AppPaths& paths)
    : kit_(kit), tips_(tips), site_(site), address_input_(kit.edit_box(address_input)),
      parse_button_(kit.button(parse_button)), parts_(kit.column_list(parts_list)),
      title_(kit.label(title_label)), description_(kit.edit_box(description_box)),
      cover_(kit.picture_box(cover_box)), counters_(kit.toolbar(counter_bar)),
      video_qualities_(kit.toolbar(video_quality_bar)), codecs_(kit.toolbar(codec_bar)),
      audio_qualities_(kit.toolbar(audio_quality_bar)), subtitles_(kit.toolbar(subtitle_bar)),
      stream_requests_(workers, kit), loader_(workers, kit, WorkService::VideoSite)
{
    create_parts_list(paths.kernel_skin_dir);
    create_menu(menus, std::move(downloads), paths.video_dir);
    parse_button_.on_click([this] { parse(); });
    address_input_.on_key_up([this](int key) {
        if (key == kit_key_enter)
            parse();
    });
    watch_video_input_hint(address_input_);
    // The rows are drawn from the choice, so a button's index is its row in the choice's rows.
    video_qualities_.on_button_click([this](int button) {
        choice_.choose_quality(row_id(choice_.quality_rows(), button));
        show_selection(video_qualities_, choice_.quality_rows());
        show_codecs();
    });
    codecs_.on_button_click([this](int button) {
        choice_.choose_codec(row_id(choice_.codec_rows(), button));
        show_selection(codecs_, choice_.codec_rows());
    });
    audio_qualities_.on_button_click([this](int button) {
        choice_.choose_audio(row_id(choice_.audio_rows(), button));
        show_selection(audio_qualities_, choice_.audio_rows());
    });
    show_choices();
}

void VideoParsePage::create_parts_list(const std::string& kernel_skin_dir)
{
    parts_.insert_column("ID", 70);
    parts_.insert_column("视频标题", 300);
    parts_.insert_column("视频时长", 80);
    parts_.insert_column("状态", 0);
    parts_.enable_row_checks({8, 10, 12, 12},
                             read_file(kernel_skin_dir + "ChoiceboxEx.ex").value_or(""));
}

void VideoParsePage::create_menu(MenuCommands& menus, VideoPartDownloads downloads,
                                 const std::string& video_dir)
{
    std::vector<MenuEntry> entries = {
        {"全选", "Video/Menu/CheckAll.png", [this] { set_row_checks([](bool) { return true; }); }},
        {"反选", "Video/Menu/Invert.png", [this] { set_row_checks([](bool on) { return !on; }); }},
        {"全部取消", "Video/Menu/Cancel.png",
         [this] { set_row_checks([](bool) { return false; }); }},
        MenuEntry::separator(),
    };
    for (MenuEntry& entry : video_download_entries(
             {stream_requests_, parts_, tips_, site_, std::move(downloads), *this, video_dir}))
        entries.push_back(std::move(entry));
    menus.create(PopupMenu::VideoParts, parts_, std::move(entries));
}

void VideoParsePage::parse_video(const std::string& input)
{
    type_into(address_input_, input);
    parse();
}

void VideoParsePage::parse()
{
    // Enter in the input reaches here too, so the disabled button alone does not keep a second
    // parse out.
    if (parsing_)
        return;
    parsing_ = true;
    parse_button_.set_enabled(false);
    current_video_id_.clear();

    std::string id = video_id_in(address_input_.text());
    if (id.empty()) {
        // The previous video must not stay on screen as if it were the answer to this input.
        // Nothing to ask the site about: the page clears as after a failed lookup.
        show_lookup(id, LoadError::Refused);
        return;
    }
    loader_.start(
        [id, site = site_.for_worker()](const LoadRun& run) -> Loaded<Lookup> {
            const VideoSiteClient stoppable = site.with_stop(run.stop());
            Lookup lookup;
            std::string asked = id;
            // An answer without parts is a failed lookup too: nothing of it is shown.
            if (stoppable.get_video_info(asked, lookup.info) == 0)
                return stoppable.load_error().value_or(LoadError::Refused);
            lookup.cover = fetch_picture(lookup.info.pic, stoppable.action());
            if (!stoppable.get_stream_offer(lookup.info.bvid, lookup.info.cid, lookup.offer))
                lookup.qualities_refusal = stoppable.refusal();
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
    const Lookup& lookup = loaded.ok() ? loaded.records() : nothing;
    show_video(lookup);
    current_video_id_ = id;
    current_first_cid_ = lookup.info.cid;
    if (loaded.ok() && lookup.qualities_refusal != SiteRefusal::None)
        tips_.show_failure(refusal_text(lookup.qualities_refusal));
    else if (loaded.ok())
        tips_.show_success(parsed_tip);
    else
        tips_.show_failure(site_failure_text(loaded.error(), failed_tip));
    parse_button_.set_enabled(true);
    parsing_ = false;
}

void VideoParsePage::show_video(const Lookup& lookup)
{
    parts_.lock_update();
    parts_.clear_rows();
    show_parts(lookup.info);
    title_.set_text(lookup.info.title);
    description_.set_text(lookup.info.desc);
    cover_.set_picture(lookup.cover);
    show_counters(lookup.info);
    choice_.offer(lookup.offer);
    show_choices();
    if (lookup.info.bvid.empty())
        subtitles_.clear();
    else
        subtitles_.offer(lookup.player);
    shown_info_ = lookup.info;
    parts_.unlock_update();
}

void VideoParsePage::show_parts(const VideoInfo& info)
{
    for (const VideoPage& page : info.pages) {
        const int row = parts_.insert_row({"P" + page.page, page.part, page.duration, page.cid},
                                          part_row_height);
        parts_.set_row_checked(row, false);
    }
}

void VideoParsePage::show_counters(const VideoInfo& info)
{
    const std::pair<const char*, const std::string*> counters[] = {
        {"播放：", &info.stat.view},  {"投币：", &info.stat.coin},     {"点赞：", &info.stat.like},
        {"评论：", &info.stat.reply}, {"收藏：", &info.stat.favorite}, {"转发：", &info.stat.share},
    };
    int button = 0;
    for (const auto& [name, value] : counters)
        counters_.set_button_title(button++, name + count_text(to_number(*value)));
}

void VideoParsePage::show_choices()
{
    const std::vector<ChoiceEntry> qualities = choice_.quality_rows();
    show_rows(video_qualities_, qualities, fitted_widths(qualities, video_qualities_.rect().width));
    show_codecs();
    const std::vector<ChoiceEntry> audio = choice_.audio_rows();
    show_rows(audio_qualities_, audio, std::vector<int>(audio.size(), audio_button_width));
}

void VideoParsePage::show_codecs()
{
    const std::vector<ChoiceEntry> codecs = choice_.codec_rows();
    show_rows(codecs_, codecs, std::vector<int>(codecs.size(), codec_button_width));
}

void VideoParsePage::set_row_checks(bool (*check)(bool checked))
{
    const int rows = parts_.row_count();
    for (int row = 0; row < rows; ++row)
        parts_.set_row_checked(row, check(parts_.row_checked(row)));
}

std::string VideoParsePage::row_cid(int row) const
{
    return parts_.cell_text(row, cid_column);
}

std::string VideoParsePage::row_title(int row) const
{
    return parts_.cell_text(row, title_column);
}

std::string VideoParsePage::video_title() const
{
    return title_.text();
}

std::string VideoParsePage::cover_picture() const
{
    return cover_.picture();
}
