/*
 * Draws the home page's carousel, picture-text list and quick-start entries, and turns clicks and
 * hovers into calls to the handlers the on_ calls store. Toolbar button clicks and list clicks
 * arrive as signals; the carousel picture and the quick-start controls report through eventFilter,
 * which sees Enter, Leave and left-button releases. show_switch_bar rebuilds the switch bar before
 * show_switch_button sets each button's state and width.
 */
#include "app/views/qt_home_view.h"

#include "home/carousel.h"
#include "kit/qt/control_style.h"
#include "kit/qt/icon_list.h"
#include "kit/qt/picture_view.h"
#include "kit/qt/toolbar.h"
#include "ui_HomePage.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The switch bar: top 290 and 9 pixels high inside the carousel picture.
constexpr int switch_bar_top = 290;
constexpr int switch_bar_height = 9;

// Picture-text entries: a picture above its title, four to a row of the list.
constexpr int entry_width = 190;
constexpr int entry_height = 146;

// Within a 190 × 146 entry, the picture fills 186 × 110 at (2, 2) and the centred title 186 × 28
// at (2, 116), leaving a 2-pixel margin all round.
std::vector<CellLayout> entry_layout()
{
    CellLayout picture;
    picture.kind = CellKind::Picture;
    picture.rect = {2, 2, entry_width - 4, 110};
    CellLayout title;
    title.rect = {2, 116, entry_width - 4, 28};
    title.centered = true;
    return {picture, title};
}

// A click counts on the left button's release, and only if the pointer is still over the widget,
// so dragging off cancels it.
bool left_click_inside(QWidget* widget, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton &&
           widget->rect().contains(mouse->position().toPoint());
}

} // namespace

QtHomeView::QtHomeView(const Ui::HomePage& form)
    : picture_(form.图片框_轮播图), title_bar_(form.分组框_广告标题),
      switch_bar_(form.工具条_轮播切换组), entries_(form.列表框_图文广告),
      quick_starts_{{form.图片框_首页功能1, form.标签_首页功能标题1, form.标签_首页功能说明1},
                    {form.图片框_首页功能2, form.标签_首页功能标题2, form.标签_首页功能说明2},
                    {form.图片框_首页功能3, form.标签_首页功能标题3, form.标签_首页功能说明3},
                    {form.图片框_首页功能4, form.标签_首页功能标题4, form.标签_首页功能说明4}}
{
    picture_->installEventFilter(this);
    // All three controls of an entry are watched, so a click on any of them reports that entry.
    for (const auto& entry : quick_starts_)
        for (QWidget* part : entry)
            part->installEventFilter(this);
    connect(Toolbar::of(switch_bar_), &Toolbar::button_clicked, this, [this](int button) {
        if (switch_click_)
            switch_click_(button);
    });
    connect(entries_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (entry_click_)
            entry_click_(index.row());
    });
}

void QtHomeView::show_switch_bar(int buttons, int left, int width, bool shown)
{
    if (!switch_bar_)
        return;
    Toolbar* bar = Toolbar::of(switch_bar_);
    bar->clear();
    // Buttons are rebuilt even when the bar stays hidden, so later show_switch_button calls still
    // find them.
    for (int button = 0; button < buttons; ++button)
        bar->insert("", Carousel::button_width, "");
    if (!shown) {
        switch_bar_->setVisible(false);
        return;
    }
    switch_bar_->setGeometry(left, switch_bar_top, width, switch_bar_height);
    switch_bar_->setVisible(true);
    // Shown over the picture it lies on.
    switch_bar_->raise();
}

void QtHomeView::show_carousel_item(const HomeItem& item)
{
    if (!picture_ || !title_bar_)
        return;
    picture_view::set(picture_, item.image);
    title_bar_->setTitle(QString::fromStdString(item.title));
    control_style::set_background_color(title_bar_, static_cast<Argb>(item.color));
}

void QtHomeView::show_switch_button(int button, bool chosen, int width)
{
    if (!switch_bar_)
        return;
    Toolbar* bar = Toolbar::of(switch_bar_);
    bar->set_selected(button, chosen);
    bar->set_width(button, width);
}

void QtHomeView::show_title_bar(bool shown)
{
    if (!title_bar_)
        return;
    title_bar_->setVisible(shown);
    if (shown)
        title_bar_->raise();
}

void QtHomeView::show_entries(const std::vector<HomeItem>& entries)
{
    if (!entries_)
        return;
    // Painting is held off while the list is rebuilt and resumed once every row is in.
    entries_->setUpdatesEnabled(false);
    entries_->set_layout(entry_layout(), QSize(entry_width, entry_height));
    entries_->clear_rows();
    for (const HomeItem& item : entries) {
        // The first cell's text is empty because set_picture fills the picture cell; the title
        // goes in the second cell.
        const int row = entries_->add_rows({ListRow{{"", item.title}, 0, {}, {}}});
        entries_->set_picture(row, 0, item.image);
        entries_->set_color(row, 1, static_cast<Argb>(item.color));
    }
    entries_->setUpdatesEnabled(true);
}

void QtHomeView::on_switch_click(std::function<void(int button)> handler)
{
    switch_click_ = std::move(handler);
}

void QtHomeView::on_picture_hover(std::function<void(bool over)> handler)
{
    picture_hover_ = std::move(handler);
}

void QtHomeView::on_picture_click(std::function<void()> handler)
{
    picture_click_ = std::move(handler);
}

void QtHomeView::on_entry_click(std::function<void(int entry)> handler)
{
    entry_click_ = std::move(handler);
}

void QtHomeView::on_quick_start_click(std::function<void(int entry)> handler)
{
    quick_start_click_ = std::move(handler);
}

bool QtHomeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_) {
        // Enter reports true and Leave false; a click is looked for only in other events.
        if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && picture_hover_)
            picture_hover_(event->type() == QEvent::Enter);
        else if (left_click_inside(picture_, event) && picture_click_)
            picture_click_();
        // Returning false lets the picture and the entries handle every event as well.
        return false;
    }
    for (std::size_t entry = 0; entry < quick_starts_.size(); ++entry)
        for (QWidget* part : quick_starts_[entry])
            if (watched == part && left_click_inside(part, event) && quick_start_click_)
                quick_start_click_(static_cast<int>(entry));
    return false;
}
