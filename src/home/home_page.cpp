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

// The "快速开始" entries, numbered from 1 in their controls' names, and the pages they open.
constexpr MainPage quick_start_pages[] = {MainPage::VideoSite, MainPage::Music, MainPage::Wallpaper,
                                          MainPage::Downloads};
constexpr const char* quick_start_parts[] = {"图片框_首页功能", "标签_首页功能标题",
                                             "标签_首页功能说明"};

} // namespace

HomePage::HomePage(UiKit& kit, Tips& tips, std::vector<HomeItem> carousel_items,
                   std::vector<HomeItem> picture_text_items)
    : kit_(kit), pages_(kit.tabs(pages)), picture_(kit.picture_box(picture_box)),
      title_bar_(kit.label(title_bar)), switch_bar_(kit.toolbar(switch_bar)),
      picture_text_list_(kit.icon_list(picture_text_list)), tips_(tips),
      carousel_items_(std::move(carousel_items)),
      picture_text_items_(std::move(picture_text_items)),
      carousel_(static_cast<int>(carousel_items_.size()))
{}

void HomePage::show()
{
    show_carousel();
    show_picture_text_list();

    switch_bar_.on_button_click([this](int button) { select(button); });
    picture_.on_hover([this](int state) { title_bar_.set_visible(state == 1); });
    picture_.on_click([this] {
        const int index = carousel_.index();
        if (index >= 1 && index <= static_cast<int>(carousel_items_.size()))
            open_link(carousel_items_[index - 1].url);
    });
    picture_text_list_.on_row_click([this](int entry) {
        if (entry >= 0 && entry < static_cast<int>(picture_text_items_.size()))
            open_link(picture_text_items_[entry].url);
    });
}

void HomePage::on_quick_start(std::function<void(MainPage)> open_page)
{
    int entry = 1;
    for (const MainPage page : quick_start_pages) {
        for (const char* part : quick_start_parts)
            kit_.control(part + std::to_string(entry)).on_click([open_page, page] {
                open_page(page);
            });
        ++entry;
    }
}

void HomePage::show_carousel()
{
    switch_bar_.delete_buttons();
    for (std::size_t i = 0; i < carousel_items_.size(); ++i)
        switch_bar_.insert_button("", Carousel::button_width);

    const auto bar = carousel_.bar_geometry();
    if (!bar.visible) {
        switch_bar_.set_visible(false);
        return;
    }
    switch_bar_.set_rect({bar.left, switch_bar_top, bar.width, switch_bar_height});
    show_item();
    if (carousel_.turns())
        start_timer();
    switch_bar_.set_visible(true);
}

void HomePage::show_picture_text_list()
{
    picture_text_list_.lock_update();
    CellLayout picture;
    picture.kind = CellKind::Picture;
    picture.rect = {2, 2, entry_width - 4, 110};
    CellLayout title;
    title.rect = {2, 116, entry_width - 4, 28};
    title.centered = true;
    picture_text_list_.set_cell_layout({picture, title}, entry_width, entry_height);
    picture_text_list_.clear_rows();
    for (const auto& item : picture_text_items_) {
        const int row = picture_text_list_.insert_row({"", item.title});
        picture_text_list_.set_cell_picture(row, 0, item.image);
        picture_text_list_.set_cell_color(row, 1, static_cast<Argb>(item.color));
    }
    picture_text_list_.unlock_update();
}

void HomePage::show_item()
{
    const int index = carousel_.index();
    if (index < 1)
        return;
    const HomeItem& item = carousel_items_[index - 1];
    picture_.set_picture(item.image);
    title_bar_.set_text(item.title);
    title_bar_.set_background_color(static_cast<Argb>(item.color));
    for (int button = 0; button < carousel_.item_count(); ++button) {
        switch_bar_.set_button_selected(button, button == index - 1);
        switch_bar_.set_button_width(button, carousel_.width_of_button(button));
    }
}

void HomePage::turn()
{
    if (carousel_.tick(pages_.current_page() == 0))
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
