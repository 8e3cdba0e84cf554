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
#include <climits>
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
constexpr const char* audio_quality_bar = "工具条_音频品质";

constexpr const char* parsed_tip = "视频解析完成";
constexpr const char* failed_tip = "视频解析失败";

// Columns of the parts list; the hidden "状态" column carries the part's cid.
constexpr int title_column = 1;
constexpr int cid_column = 3;
constexpr int part_row_height = 32;

constexpr int quality_button_width = 100;
constexpr Argb available_color = 0xFF000000;
constexpr Argb unavailable_color = 0xFF808080;

// The audio qualities the site streams, best first, offered on the audio bar.
struct AudioQuality
{
    int id;
    const char* title;
};
constexpr AudioQuality audio_qualities[] = {{30280, "192K"}, {30232, "132K"}, {30216, "64K"}};

// The leading decimal number of a text; 0 when there is none or it does not fit.
long long to_number(const std::string& text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

int to_int(const std::string& text)
{
    const long long value = to_number(text);
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : 0;
}

void select_only(UiKit& kit, const std::string& bar, int chosen)
{
    const int count = kit.button_count(bar);
    for (int button = 0; button < count; ++button)
        kit.set_button_selected(bar, button, false);
    kit.set_button_selected(bar, chosen, true);
}

} // namespace

void watch_video_input_hint(UiKit& kit, const std::string& edit)
{
    kit.on_focus(edit, [&kit, edit](bool gained) {
        if (gained && kit.text(edit) == video_input_hint) {
            kit.set_text(edit, "");
            kit.set_text_color(edit, typed_text_color);
        } else if (!gained && kit.text(edit).empty()) {
            kit.set_text(edit, video_input_hint);
            kit.set_text_color(edit, hint_text_color);
        }
    });
}

void type_into(UiKit& kit, const std::string& edit, const std::string& text)
{
    kit.set_text(edit, text);
    kit.set_text_color(edit, typed_text_color);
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
                               Workers& workers, MenuCommands& menus, DownloadList& downloads,
                               const AppPaths& paths)
    : kit_(kit), tips_(tips), site_(site), loader_(workers, kit)
{
    create_parts_list(paths.kernel_skin_dir);
    create_menu(menus, downloads, paths.video_dir);
    kit_.on_click(parse_button, [this] { parse(); });
    kit_.on_key_up(address_input, [this](int key) {
        if (key == kit_key_enter)
            parse();
    });
    watch_video_input_hint(kit_, address_input);
    kit_.on_button_click(video_quality_bar, [this](int button) { choose_video_quality(button); });
    kit_.on_button_click(audio_quality_bar, [this](int button) { choose_audio_quality(button); });
    offer_audio_qualities();
}

void VideoParsePage::create_parts_list(const std::string& kernel_skin_dir)
{
    kit_.insert_column(parts_list, "ID", 70);
    kit_.insert_column(parts_list, "视频标题", 300);
    kit_.insert_column(parts_list, "视频时长", 80);
    kit_.insert_column(parts_list, "状态", 0);
    kit_.enable_row_checks(parts_list, {8, 10, 12, 12},
                           read_file(kernel_skin_dir + "ChoiceboxEx.ex").value_or(""));
}

void VideoParsePage::create_menu(MenuCommands& menus, DownloadList& downloads,
                                 const std::string& video_dir)
{
    std::vector<MenuEntry> entries = {
        {"全选", "Video/Menu/CheckAll.png", [this] { set_row_checks([](bool) { return true; }); }},
        {"反选", "Video/Menu/Invert.png", [this] { set_row_checks([](bool on) { return !on; }); }},
        {"全部取消", "Video/Menu/Cancel.png",
         [this] { set_row_checks([](bool) { return false; }); }},
        MenuEntry::separator(),
    };
    for (MenuEntry& entry :
         video_download_entries({kit_, tips_, site_, downloads, *this, video_dir}))
        entries.push_back(std::move(entry));
    menus.create(PopupMenu::VideoParts, parts_list, std::move(entries));
}

void VideoParsePage::parse_video(const std::string& input)
{
    type_into(kit_, address_input, input);
    parse();
}

void VideoParsePage::parse()
{
    // Enter in the input reaches here too, so the disabled button alone does not keep a second
    // parse out.
    if (parsing_)
        return;
    parsing_ = true;
    kit_.set_enabled(parse_button, false);
    current_video_id_.clear();

    std::string id = video_id_in(kit_.text(address_input));
    if (id.empty()) {
        // The previous video must not stay on screen as if it were the answer to this input.
        show_lookup({});
        return;
    }
    loader_.start(
        [id, site = &site_](const LoadRun& run) {
            const VideoSiteClient stoppable = site->with_stop(run.stop());
            Lookup lookup;
            lookup.id = id;
            lookup.found = stoppable.get_video_info(lookup.id, lookup.info) > 0;
            // An answer without parts shows nothing of what it held.
            if (!lookup.found)
                lookup.info = VideoInfo{};
            lookup.cover = fetch_picture(lookup.info.pic, run.stop());
            // A failed lookup has no part to ask about.
            if (lookup.found)
                stoppable.get_qualities(lookup.info.bvid, lookup.info.cid, lookup.qualities);
            return lookup;
        },
        [this](Lookup lookup) { show_lookup(std::move(lookup)); });
}

void VideoParsePage::show_lookup(Lookup lookup)
{
    show_video(lookup);
    current_video_id_ = lookup.id;
    current_first_cid_ = lookup.info.cid;
    tips_.show_outcome(lookup.found, parsed_tip, failed_tip);
    kit_.set_enabled(parse_button, true);
    parsing_ = false;
}

void VideoParsePage::show_video(const Lookup& lookup)
{
    kit_.lock_update(parts_list);
    kit_.clear_rows(parts_list);
    show_parts(lookup.info);
    kit_.set_text(title_label, lookup.info.title);
    kit_.set_text(description_box, lookup.info.desc);
    kit_.set_picture(cover_box, lookup.cover);
    show_counters(lookup.info);
    show_qualities(lookup.qualities);
    kit_.unlock_update(parts_list);
}

void VideoParsePage::show_parts(const VideoInfo& info)
{
    for (const VideoPage& page : info.pages) {
        const int row = kit_.insert_row(
            parts_list, {"P" + page.page, page.part, page.duration, page.cid}, part_row_height);
        kit_.set_row_checked(parts_list, row, false);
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
        kit_.set_button_title(counter_bar, button++, name + count_text(to_number(*value)));
}

void VideoParsePage::show_qualities(const std::vector<QualityOption>& options)
{
    kit_.delete_buttons(video_quality_bar);
    for (const QualityOption& option : options) {
        const int button = kit_.insert_button(video_quality_bar, option.description,
                                              quality_button_width, option.quality);
        kit_.set_button_text_color(video_quality_bar, button,
                                   option.available ? available_color : unavailable_color);
        kit_.set_button_enabled(video_quality_bar, button, option.available);
    }
    // The best quality the account may download is chosen; with none the old choice stays.
    const int count = kit_.button_count(video_quality_bar);
    for (int button = 0; button < count; ++button) {
        if (kit_.button_enabled(video_quality_bar, button)) {
            kit_.set_button_selected(video_quality_bar, button, true);
            selected_video_quality_ = to_int(kit_.button_data(video_quality_bar, button));
            break;
        }
    }
}

void VideoParsePage::offer_audio_qualities()
{
    kit_.delete_buttons(audio_quality_bar);
    for (const AudioQuality& quality : audio_qualities) {
        const int button = kit_.insert_button(audio_quality_bar, quality.title,
                                              quality_button_width, std::to_string(quality.id));
        kit_.set_button_text_color(audio_quality_bar, button, available_color);
        kit_.set_button_selected(audio_quality_bar, button, quality.id == audio_quality_id_);
    }
}

void VideoParsePage::choose_video_quality(int button)
{
    selected_video_quality_ = to_int(kit_.button_data(video_quality_bar, button));
    select_only(kit_, video_quality_bar, button);
}

void VideoParsePage::choose_audio_quality(int button)
{
    audio_quality_id_ = to_int(kit_.button_data(audio_quality_bar, button));
    select_only(kit_, audio_quality_bar, button);
}

void VideoParsePage::set_row_checks(bool (*check)(bool checked))
{
    const int rows = kit_.row_count(parts_list);
    for (int row = 0; row < rows; ++row)
        kit_.set_row_checked(parts_list, row, check(kit_.row_checked(parts_list, row)));
}

std::string VideoParsePage::row_cid(int row) const
{
    return kit_.cell_text(parts_list, row, cid_column);
}

std::string VideoParsePage::row_title(int row) const
{
    return kit_.cell_text(parts_list, row, title_column);
}

std::string VideoParsePage::video_title() const
{
    return kit_.text(title_label);
}

std::string VideoParsePage::cover_picture() const
{
    return kit_.picture(cover_box);
}
