/*
 * Connects the video search page's form controls to the VideoSearchView calls. The show_* methods
 * fill the keyword, the tile grid, the page indicator, the page number and the progress bar. The
 * on_* methods store callbacks that the buttons, the grid's selection and the keyword's event
 * filter invoke, and unset callbacks are skipped. Tiles arrive in two steps: show_results builds
 * every tile with its icons, then show_cover adds each cover by tile index. Widgets are held
 * through QPointer, so calls after the window closes return early.
 */
#include "app/views/qt_video_search_view.h"

#include "kit/qt/control_style.h"
#include "kit/qt/control_values.h"
#include "kit/qt/icon_list.h"
#include "ui_VideoSitePage.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

constexpr Argb hint_color = 0xFFC0C0C0;
constexpr Argb typed_color = 0xFF000000;

// A tile: the cover above the title, then the plays and the date with their icons, the author
// with its icon, and the video's BV number and the author's id as data.
constexpr KitRect cover_box{3, 3, 185, 110};
constexpr int icon_side = 16;
// These cell numbers index tile_layout's list. The cover is cell 0, the three icons are cells 2, 4
// and 6, and each icon's text follows it.
constexpr int cover_cell = 0;
constexpr int play_icon_cell = 2;
constexpr int date_icon_cell = 4;
constexpr int author_icon_cell = 6;
constexpr int tile_width = 191;
constexpr int tile_height = 214;

std::vector<CellLayout> tile_layout()
{
    // There are ten cells, matched one to one with the ten strings tile_of gives. The last two are
    // data cells that carry the BV number and the author id without drawing them.
    return {CellLayout::picture(cover_box),
            CellLayout::text({3, 118, 184, 32}),
            CellLayout::picture({5, 161, icon_side, icon_side}),
            CellLayout::text({20, 160, 90, 24}),
            CellLayout::picture({95, 161, icon_side, icon_side}),
            CellLayout::text({115, 160, 90, 24}),
            CellLayout::picture({5, 188, icon_side, icon_side}),
            CellLayout::text({20, 187, 180, 24}),
            CellLayout::data(),
            CellLayout::data()};
}

ListRow::CellPicture cell_picture(int cell, const TilePicture& picture)
{
    return {cell, picture.bytes, picture.prepared};
}

ListRow tile_of(const VideoSearchResult& result, const TileIcons& icons)
{
    // Picture cells get empty strings. The three icons are shared by every tile, while the cover
    // is left out here and added later through show_cover.
    return {{"", result.title, "", result.plays, "", result.date, "", result.author, result.bvid,
             result.author_id},
            0,
            {},
            {cell_picture(play_icon_cell, icons.plays), cell_picture(date_icon_cell, icons.date),
             cell_picture(author_icon_cell, icons.author)}};
}

} // namespace

QtVideoSearchView::QtVideoSearchView(const Ui::VideoSitePage& form)
    : keyword_(form.编辑框_视频搜索_关键字), search_button_(form.按钮_视频搜索_搜索),
      results_(form.列表框_视频搜索_结果), page_indicator_(form.标签_页码显示),
      page_input_(form.编辑框_视频搜索_跳转页码), jump_button_(form.按钮_视频搜索_跳转),
      progress_(form.进度条_搜索进度)
{
    keyword_->installEventFilter(this);
    connect(search_button_, &QPushButton::clicked, this, [this] { ask_search(); });
    // The page input's raw text is sent, and turning it into a page number is left to the handler.
    connect(jump_button_, &QPushButton::clicked, this, [this] {
        if (jump_ && page_input_)
            jump_(page_input_->text().toStdString());
    });
    // Updates stay off while the layout and tile size are set, so the grid repaints once.
    results_->setUpdatesEnabled(false);
    results_->set_layout(tile_layout(), QSize(tile_width, tile_height));
    results_->setUpdatesEnabled(true);
    connect(results_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A cleared current index reports -1.
                if (current_result_)
                    current_result_(current.isValid() ? current.row() : -1);
            });
}

void QtVideoSearchView::show_keyword(const std::string& text, bool hint)
{
    if (!keyword_)
        return;
    keyword_->setText(QString::fromStdString(text));
    // The hint flag picks the prompt colour over the typed colour.
    control_style::set_text_color(keyword_, hint ? hint_color : typed_color);
}

void QtVideoSearchView::enable_search(bool enabled)
{
    if (search_button_)
        search_button_->setEnabled(enabled);
}

void QtVideoSearchView::enable_jump(bool enabled)
{
    if (jump_button_)
        jump_button_->setEnabled(enabled);
}

void QtVideoSearchView::show_results(const std::vector<VideoSearchResult>& results,
                                     const TileIcons& icons)
{
    if (!results_)
        return;
    // The old tiles are cleared before the new ones are added, and the viewport is updated so the
    // grid repaints at once.
    results_->clear_rows();
    std::vector<ListRow> tiles;
    tiles.reserve(results.size());
    for (const VideoSearchResult& result : results)
        tiles.push_back(tile_of(result, icons));
    results_->add_rows(std::move(tiles));
    results_->viewport()->update();
}

void QtVideoSearchView::show_cover(int tile, const TilePicture& cover)
{
    // The tile number is the row index from the last show_results.
    if (results_)
        results_->set_prepared_picture(tile, cell_picture(cover_cell, cover));
}

void QtVideoSearchView::show_page_indicator(const std::string& text)
{
    if (page_indicator_)
        page_indicator_->setText(QString::fromStdString(text));
}

void QtVideoSearchView::show_page_number(int page)
{
    if (page_input_)
        page_input_->setText(QString::number(page));
}

void QtVideoSearchView::show_progress(int done, int total)
{
    if (!progress_)
        return;
    // The maximum is set before the position, so done is measured against the new total.
    control_values::set_maximum(progress_, total);
    control_values::set_position(progress_, done);
}

void QtVideoSearchView::on_search(std::function<void(const std::string& keyword)> handler)
{
    search_ = std::move(handler);
}

void QtVideoSearchView::on_keyword_focus(
    std::function<void(bool gained, const std::string& text)> handler)
{
    keyword_focus_ = std::move(handler);
}

void QtVideoSearchView::on_jump(std::function<void(const std::string& typed)> handler)
{
    jump_ = std::move(handler);
}

void QtVideoSearchView::on_current_result(std::function<void(int tile)> handler)
{
    current_result_ = std::move(handler);
}

bool QtVideoSearchView::eventFilter(QObject* watched, QEvent* event)
{
    // Every path returns false, so the keyword input still handles each event. Enter counts only
    // on a non-repeated release, whether Return or keypad Enter.
    if (watched != keyword_)
        return false;
    const auto type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && keyword_focus_) {
        keyword_focus_(type == QEvent::FocusIn, keyword_->text().toStdString());
    } else if (type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            ask_search();
    }
    return false;
}

void QtVideoSearchView::ask_search()
{
    // The keyword is sent as typed. Nothing is sent without a handler or input.
    if (search_ && keyword_)
        search_(keyword_->text().toStdString());
}
