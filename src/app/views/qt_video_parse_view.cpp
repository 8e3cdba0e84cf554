/*
 * Connects the video parse page's form controls to the VideoParseView calls. The show_* methods
 * write the presenter's state into the input, the details, the parts list and the four choice
 * bars. The on_* methods each store one callback, which the widgets' signals and eventFilter
 * invoke, and an unset callback is skipped. The constructor does all the wiring, and each lambda
 * reads its callback when it fires, so handlers may be set after construction. Widgets are held
 * through QPointer, and every show method returns early once its widget is gone. The ticking_ flag
 * is shared by show_part_checks and the dataChanged watcher so that ticks the page draws itself
 * are not reported as the user's.
 */
#include "app/views/qt_video_parse_view.h"

#include "kit/qt/column_list.h"
#include "kit/qt/column_list_model.h"
#include "kit/qt/control_style.h"
#include "kit/qt/picture_view.h"
#include "kit/qt/toolbar.h"
#include "ui_VideoSitePage.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace {

constexpr Argb hint_color = 0xFFC0C0C0;
constexpr Argb typed_color = 0xFF000000;

constexpr int part_row_height = 32;

// The audio and codec rows share one line; the quality buttons are as wide as their titles and
// a subtitle toggle is 110 pixels wide, the note that there is none twice that.
constexpr int audio_button_width = 88;
constexpr int codec_button_width = 70;
constexpr int subtitle_button_width = 110;
constexpr Argb available_color = 0xFF000000;
constexpr Argb unavailable_color = 0xFF808080;

// The width a title takes on a button: the window's font draws a Latin letter or digit about 7
// pixels wide and an ideograph about 13, with 10 pixels around them.
int title_width(const std::string& title)
{
    // Starts at 10 for the padding around the title. Each byte adds 7 below 0x80, 13 for a UTF-8
    // lead byte (0xC0 and up) and nothing for a continuation byte, so a multibyte character counts
    // once. For example, "1080P" gives 10 + 5*7 = 45, and two three-byte ideographs give 10 + 2*13
    // = 36.
    int width = 10;
    for (const char byte : title) {
        const auto code = static_cast<unsigned char>(byte);
        width += code < 0x80 ? 7 : code >= 0xC0 ? 13 : 0;
    }
    return width;
}

// The width of each entry's button: its title's, all narrowed alike when together they would
// not fit into `room` (up to ten qualities share one line).
std::vector<int> fitted_widths(const std::vector<ChoiceEntry>& entries, int room)
{
    std::vector<int> widths;
    int total = 0;
    for (const ChoiceEntry& entry : entries) {
        widths.push_back(title_width(entry.title));
        total += widths.back();
    }
    // Every width is scaled by room/total with integer division, so the sum never exceeds room.
    // For example, widths 45, 45 and 60 (total 150) in a room of 100 become 30, 30 and 40. A room
    // of zero or less keeps the title widths.
    if (total > room && room > 0) {
        for (int& width : widths)
            width = width * room / total;
    }
    return widths;
}

// For each of the four rows this returns exactly one width per entry, in entry order, which
// show_choice_row indexes alongside the entries. A disabled subtitle entry gets double width.
std::vector<int> button_widths(ChoiceRow row, const std::vector<ChoiceEntry>& entries, int room)
{
    std::vector<int> widths;
    switch (row) {
    case ChoiceRow::Quality:
        return fitted_widths(entries, room);
    case ChoiceRow::Codec:
        return std::vector<int>(entries.size(), codec_button_width);
    case ChoiceRow::Audio:
        return std::vector<int>(entries.size(), audio_button_width);
    case ChoiceRow::Subtitle:
        for (const ChoiceEntry& entry : entries)
            widths.push_back(entry.enabled ? subtitle_button_width : subtitle_button_width * 2);
        return widths;
    }
    return widths;
}

} // namespace

QtVideoParseView::QtVideoParseView(const Ui::VideoSitePage& form, const std::string& check_skin)
    : input_(form.编辑框_视频解析_地址), parse_button_(form.按钮_视频解析_解析),
      cover_(form.图片框_视频解析_封面), title_(form.标签_视频解析_标题),
      description_(form.编辑框_视频解析_描述), counters_(form.工具条_视频信息),
      parts_(form.列表框_视频解析), bars_{form.工具条_视频品质, form.工具条_视频编码,
                                          form.工具条_音频品质, form.工具条_字幕语言}
{
    // The filter sends the input's focus changes and Enter releases to eventFilter. Enter and the
    // parse button both end in ask_parse.
    input_->installEventFilter(this);
    connect(parse_button_, &QPushButton::clicked, this, [this] { ask_parse(); });
    create_parts_list(check_skin);
    watch_parts_list();
    // Each click lambda captures its row by value, so the one choice_ handler learns which bar
    // fired as well as the button index.
    for (const ChoiceRow row :
         {ChoiceRow::Quality, ChoiceRow::Codec, ChoiceRow::Audio, ChoiceRow::Subtitle}) {
        connect(Toolbar::of(bar_of(row)), &Toolbar::button_clicked, this, [this, row](int button) {
            if (choice_)
                choice_(row, button);
        });
    }
}

void QtVideoParseView::create_parts_list(const std::string& check_skin)
{
    parts_->insert_column("ID", 70, 0);
    parts_->insert_column("视频标题", 300, 0);
    parts_->insert_column("视频时长", 80, 0);
    // Hidden: the part's cid.
    parts_->insert_column("状态", 0, 0);
    // The fourth column is zero wide, so the cid that show_parts puts in each row's fourth cell is
    // stored but not seen.
    parts_->enable_checks(QRect(8, 10, 12, 12), check_skin);
}

void QtVideoParseView::watch_parts_list()
{
    connect(parts_->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // dataChanged also fires for changes other than ticks, so only changes carrying
                // check_role are reported, and none while ticking_ is set. Each row in the changed
                // range is reported with its state read back from the list.
                if (ticking_ || !part_check_ || !roles.contains(ColumnListModel::check_role))
                    return;
                for (int row = from.row(); row <= to.row(); ++row)
                    part_check_(row, parts_->checked(row));
            });
    connect(parts_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A cleared current index reports row -1.
                if (current_part_)
                    current_part_(current.isValid() ? current.row() : -1);
            });
}

void QtVideoParseView::show_input(const std::string& text, bool hint)
{
    if (!input_)
        return;
    input_->setText(QString::fromStdString(text));
    // The hint flag picks hint_color over typed_color, so a prompt shown in the input looks
    // different from typed text.
    control_style::set_text_color(input_, hint ? hint_color : typed_color);
}

void QtVideoParseView::enable_parse(bool enabled)
{
    if (parse_button_)
        parse_button_->setEnabled(enabled);
}

void QtVideoParseView::show_details(const VideoDetails& details)
{
    // All four detail widgets must still exist, otherwise nothing is updated.
    if (!title_ || !description_ || !cover_ || !counters_)
        return;
    title_->setText(QString::fromStdString(details.title));
    description_->setPlainText(QString::fromStdString(details.description));
    picture_view::set(cover_, details.cover);
    Toolbar* counters = Toolbar::of(counters_);
    // Counter strings go to the bar's buttons by position. A string whose button the bar does not
    // return is skipped.
    for (std::size_t button = 0; button < details.counters.size(); ++button) {
        if (QAbstractButton* target = counters->button(static_cast<int>(button)))
            target->setText(QString::fromStdString(details.counters[button]));
    }
}

void QtVideoParseView::show_parts(const std::vector<VideoPart>& parts)
{
    if (!parts_)
        return;
    // Updates are turned off while the list is cleared and refilled, so it repaints once at the
    // end.
    parts_->setUpdatesEnabled(false);
    parts_->clear_rows();
    std::vector<ListRow> rows;
    rows.reserve(parts.size());
    for (const VideoPart& part : parts)
        rows.push_back(
            {{part.number, part.title, part.duration, part.cid}, part_row_height, {}, {}});
    parts_->add_rows(std::move(rows));
    parts_->setUpdatesEnabled(true);
}

void QtVideoParseView::show_part_checks(const std::vector<bool>& checked)
{
    if (!parts_)
        return;
    // ticking_ is raised around the set_checked calls so the dataChanged watcher ignores these
    // ticks. Without it, each programmatic tick would be sent back through part_check_. Only the
    // first checked.size() rows are touched.
    ticking_ = true;
    for (std::size_t row = 0; row < checked.size(); ++row)
        parts_->set_checked(static_cast<int>(row), checked[row]);
    ticking_ = false;
}

void QtVideoParseView::show_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries)
{
    QWidget* frame = bar_of(row);
    if (!frame)
        return;
    Toolbar* bar = Toolbar::of(frame);
    bar->clear();
    // The bar is rebuilt from scratch, and quality widths are fitted to the frame's width at this
    // moment.
    const std::vector<int> widths = button_widths(row, entries, frame->width());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const ChoiceEntry& entry = entries[index];
        const int button = bar->insert(entry.title, widths[index], std::to_string(entry.id));
        QAbstractButton* target = bar->button(button);
        // The stream rows colour their titles; the subtitle toggles keep the skin's colours.
        if (row != ChoiceRow::Subtitle)
            control_style::set_text_color(target,
                                          entry.enabled ? available_color : unavailable_color);
        // Disabled entries still appear but cannot be clicked.
        target->setEnabled(entry.enabled);
        bar->set_selected(button, entry.chosen);
    }
}

void QtVideoParseView::mark_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries)
{
    QWidget* frame = bar_of(row);
    if (!frame)
        return;
    Toolbar* bar = Toolbar::of(frame);
    // Only selection is changed, by index. The bar must already hold these entries in this order,
    // as after show_choice_row with the same list.
    for (std::size_t entry = 0; entry < entries.size(); ++entry)
        bar->set_selected(static_cast<int>(entry), entries[entry].chosen);
}

void QtVideoParseView::on_parse(std::function<void(const std::string& input)> handler)
{
    // Each on_* call replaces the handler stored before.
    parse_ = std::move(handler);
}

void QtVideoParseView::on_input_focus(
    std::function<void(bool gained, const std::string& text)> handler)
{
    input_focus_ = std::move(handler);
}

void QtVideoParseView::on_part_check(std::function<void(int row, bool checked)> handler)
{
    part_check_ = std::move(handler);
}

void QtVideoParseView::on_current_part(std::function<void(int row)> handler)
{
    current_part_ = std::move(handler);
}

void QtVideoParseView::on_choice(std::function<void(ChoiceRow row, int entry)> handler)
{
    choice_ = std::move(handler);
}

bool QtVideoParseView::eventFilter(QObject* watched, QEvent* event)
{
    // Every path returns false, so the input still receives all its own events. Enter counts only
    // on a non-repeated release, and both Return and keypad Enter qualify.
    if (watched != input_)
        return false;
    const auto type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && input_focus_) {
        input_focus_(type == QEvent::FocusIn, input_->text().toStdString());
    } else if (type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            ask_parse();
    }
    return false;
}

void QtVideoParseView::ask_parse()
{
    // The input's current text is sent unparsed. Nothing is sent when there is no handler or the
    // input is gone.
    if (parse_ && input_)
        parse_(input_->text().toStdString());
}

QWidget* QtVideoParseView::bar_of(ChoiceRow row) const
{
    // The cast indexes bars_, which the constructor filled in ChoiceRow order: Quality, Codec,
    // Audio, Subtitle.
    return bars_[static_cast<std::size_t>(row)];
}
