/*
 * Binds the music page's source and kind boxes, query input, search button and results list to
 * MusicView and MusicResultsView. A search, from the button or from Enter released in the input,
 * hands the handler a MusicSearchForm read from the boxes' current indexes and the input's text.
 * Results reach the list through show_from and the MusicResultsModel, which is a child of the
 * list.
 */
#include "app/views/qt_music_view.h"

#include "app/views/music_results_model.h"
#include "kit/qt/column_list.h"
#include "kit/qt/control_style.h"
#include "ui_MusicPage.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

constexpr Argb hint_color = 0xFFC0C0C0;
constexpr Argb typed_color = 0xFF000000;

constexpr std::pair<int, int> column_widths[] = {{MusicResultsModel::Picture, 60},
                                                 {MusicResultsModel::Title, 500},
                                                 {MusicResultsModel::Author, 200}};
constexpr int picture_side = 32;

// Appends the entries after any already there and chooses the first item; a box that is gone is
// skipped.
void fill(QComboBox* box, const std::vector<std::string>& entries)
{
    if (!box)
        return;
    for (const std::string& entry : entries)
        box->addItem(QString::fromStdString(entry));
    box->setCurrentIndex(0);
}

} // namespace

QtMusicView::QtMusicView(const Ui::MusicPage& form)
    : sources_(form.组合框_音乐解析_解析接口), kinds_(form.组合框_音乐解析_解析类型),
      input_(form.编辑框_音乐解析_Input), search_button_(form.按钮_音乐解析_解析),
      list_(form.列表框_音乐解析), results_(new MusicResultsModel(list_))
{
    list_->setModel(results_);
    // Icons in the picture column are drawn 32 pixels square, inside the column's 60-pixel width
    // and the model's 50-pixel rows.
    list_->setIconSize(QSize(picture_side, picture_side));
    for (const auto& [column, width] : column_widths)
        list_->setColumnWidth(column, width);
    input_->installEventFilter(this);
    connect(search_button_, &QPushButton::clicked, this, [this] {
        if (search_)
            search_(filled_form());
    });
}

void QtMusicView::show_choices(const std::vector<std::string>& sources,
                               const std::vector<std::string>& kinds)
{
    fill(sources_, sources);
    fill(kinds_, kinds);
}

void QtMusicView::show_input(const std::string& text, bool hint)
{
    if (!input_)
        return;
    input_->setText(QString::fromStdString(text));
    control_style::set_text_color(input_, hint ? hint_color : typed_color);
}

void QtMusicView::enable_search(bool enabled)
{
    if (search_button_)
        search_button_->setEnabled(enabled);
}

void QtMusicView::on_search(std::function<void(MusicSearchForm)> handler)
{
    search_ = std::move(handler);
}

void QtMusicView::on_input_focus(std::function<void(bool gained, const std::string& text)> handler)
{
    input_focus_ = std::move(handler);
}

void QtMusicView::show_from(int first, const std::vector<MusicTrack>& tracks)
{
    if (results_)
        results_->show_from(first, tracks);
}

bool QtMusicView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != input_)
        return false;
    const auto type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && input_focus_) {
        input_focus_(type == QEvent::FocusIn, input_->text().toStdString());
    } else if (type == QEvent::KeyRelease && search_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated releases are ignored, so holding Enter searches once.
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            search_(filled_form());
    }
    return false;
}

MusicSearchForm QtMusicView::filled_form() const
{
    // A box that is gone gives index -1 and a missing input gives empty text, so the form can
    // still be built.
    return {sources_ ? sources_->currentIndex() : -1, kinds_ ? kinds_->currentIndex() : -1,
            input_ ? input_->text().toStdString() : std::string()};
}
