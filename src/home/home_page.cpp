#include "home/home_page.h"

#include "kit/window_kit.h"
#include "platform/shell.h"
#include "services/tips.h"

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* pages = "选择夹_页面";
constexpr const char* picture_box = "图片框_轮播图";
constexpr const char* title_bar = "分组框_广告标题";
constexpr const char* switch_bar = "工具条_轮播切换组";
constexpr const char* picture_text_list = "列表框_图文广告";
constexpr const char* carousel_timer = "轮播时钟";

// Switch bar: top 290 and 9 pixels high inside the carousel picture.
constexpr int switch_bar_top = 290;
constexpr int switch_bar_height = 9;

// Picture-text entries: a picture above its title, four to a row of the list.
constexpr int entry_width = 190;
constexpr int entry_height = 146;

} // namespace

HomePage::HomePage(UiKit& kit, Tips& tips, std::vector<HomeItem> carousel_items,
                   std::vector<HomeItem> picture_text_items)
    : kit_(kit), tips_(tips), carousel_items_(std::move(carousel_items)),
      picture_text_items_(std::move(picture_text_items)),
      carousel_(static_cast<int>(carousel_items_.size()))
{}

void HomePage::show()
{
    show_carousel();
    show_picture_text_list();

    kit_.on_button_click(switch_bar, [this](int button) { select(button); });
    kit_.on_hover(picture_box, [this](int state) { kit_.set_visible(title_bar, state == 1); });
    kit_.on_click(picture_box, [this] {
        const int index = carousel_.index();
        if (index >= 1 && index <= static_cast<int>(carousel_items_.size()))
            open_link(carousel_items_[index - 1].url);
    });
    kit_.on_row_click(picture_text_list, [this](int entry) {
        if (entry >= 0 && entry < static_cast<int>(picture_text_items_.size()))
            open_link(picture_text_items_[entry].url);
    });
}

void HomePage::show_carousel()
{
    kit_.delete_buttons(switch_bar);
    for (std::size_t i = 0; i < carousel_items_.size(); ++i)
        kit_.insert_button(switch_bar, "", Carousel::button_width);

    const auto bar = carousel_.bar_geometry();
    if (!bar.visible) {
        kit_.set_visible(switch_bar, false);
        return;
    }
    kit_.set_rect(switch_bar, {bar.left, switch_bar_top, bar.width, switch_bar_height});
    show_item();
    if (carousel_.turns())
        start_timer();
    kit_.set_visible(switch_bar, true);
}

void HomePage::show_picture_text_list()
{
    kit_.lock_update(picture_text_list);
    CellLayout picture;
    picture.kind = CellKind::Picture;
    picture.rect = {2, 2, entry_width - 4, 110};
    CellLayout title;
    title.rect = {2, 116, entry_width - 4, 28};
    title.centered = true;
    kit_.set_cell_layout(picture_text_list, {picture, title}, entry_width, entry_height);
    kit_.clear_rows(picture_text_list);
    for (const auto& item : picture_text_items_) {
        const int row = kit_.insert_row(picture_text_list, {"", item.title});
        kit_.set_cell_picture(picture_text_list, row, 0, item.image);
        kit_.set_cell_color(picture_text_list, row, 1, static_cast<Argb>(item.color));
    }
    kit_.unlock_update(picture_text_list);
}

void HomePage::show_item()
{
    const int index = carousel_.index();
    if (index < 1)
        return;
    const HomeItem& item = carousel_items_[index - 1];
    kit_.set_picture(picture_box, item.image);
    kit_.set_text(title_bar, item.title);
    kit_.set_background_color(title_bar, static_cast<Argb>(item.color));
    for (int button = 0; button < carousel_.item_count(); ++button) {
        kit_.set_button_selected(switch_bar, button, button == index - 1);
        kit_.set_button_width(switch_bar, button, carousel_.width_of_button(button));
    }
}

void HomePage::turn()
{
    if (carousel_.tick(kit_.current_page(pages) == 0))
        show_item();
}

void HomePage::select(int button)
{
    if (!carousel_.select(button))
        return;
    show_item();
    // The chosen item stays for a whole period.
    if (carousel_.turns())
        start_timer();
}

void HomePage::start_timer()
{
    kit_.start_timer(main_window, carousel_timer, Carousel::turn_period_ms, [this] { turn(); });
}

void HomePage::open_link(const std::string& address)
{
    shell_open(address, tips_.tip_on_failure(link_open_failed_text));
}
