// Column lists, icon lists and toolbars of the Qt window kit.
#include "kit/qt/icon_list.h"
#include "kit/qt/icon_list_model.h"
#include "kit/qt/prepared_picture.h"
#include "kit_fixture.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What the view shows in a cell for one role.
QVariant shown(QAbstractItemView* view, int row, int column, int role = Qt::DisplayRole)
{
    // Reads the cell through the view's own model, so the test sees what the view would paint
    // rather than what the kit reports; an unset role gives an invalid QVariant.
    return view->model()->index(row, column).data(role);
}

// How many pixels of `area` the list shows in about `color`.
int pixels_of(IconList* list, const QRect& area, QColor color)
{
    // The grab paints the viewport as it is now, so `area` must be in viewport coordinates, as the
    // visual rectangles and cell rectangles the callers pass are.
    const QImage drawn = list->viewport()->grab().toImage();
    // Each channel must be within 59 of the target, so antialiased edges still count: (230, 20,
    // 20) counts as red, while (170, 0, 0) does not because 255 - 170 = 85; alpha is ignored.
    const auto near = [](int a, int b) { return std::abs(a - b) < 60; };
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // The bool adds as 0 or 1, so the result is a pixel count, at most the area's width
            // times its height.
            count += near(pixel.red(), color.red()) && near(pixel.green(), color.green()) &&
                     near(pixel.blue(), color.blue());
        }
    }
    return count;
}

// Builds on the fixture's loaded window the two lists most tests share; each test calls only the
// builders it needs, so a list it does not build stays empty.
class KitLists : public KitFixture
{
protected:
    // The parts list of the video page: four columns, the last hidden, and row checks.
    void make_parts_list()
    {
        // Width 0 on the last column hides it, while its cells still keep data; set_column with a
        // width later shows it again.
        kit().column_list("列表框_视频解析").insert_column("ID", 70);
        kit().column_list("列表框_视频解析").insert_column("视频标题", 300, 32);
        kit().column_list("列表框_视频解析").insert_column("视频时长", 80);
        kit().column_list("列表框_视频解析").insert_column("状态", 0);
        // The check-click test aims at (8 + 6, 10 + 6) from the row's top-left, the middle of a 12
        // by 12 box at 8, 10, so changing these numbers means moving those clicks too.
        kit().column_list("列表框_视频解析").enable_row_checks({8, 10, 12, 12}, "");
        // Gives rows P1 to P3, titles 第1集 to 第3集, lengths 00:11 to 00:13 and hidden cid1 to cid3,
        // each 32 high; for example row 1, column 1 reads 第2集.
        for (int part = 1; part <= 3; ++part) {
            const std::string page = std::to_string(part);
            kit()
                .row_list("列表框_视频解析")
                .insert_row({"P" + page, "第" + page + "集", "00:1" + page, "cid" + page}, 32);
        }
    }

    // A download row: picture, title, two progress bars, a button, a data cell, a colour block.
    void make_download_list()
    {
        // The tests address these cells by their position: 0 picture, 1 title, 2 skinned bar, 3
        // plain bar, 4 button, 5 data, 6 colour block; both bars share one rectangle.
        const std::vector<CellLayout> cells = {
            CellLayout::picture({10, 10, 100, 100}),
            CellLayout::text({120, 10, 250, 40}, KitFont::Large),
            CellLayout::progress_bar({120, 80, 250, 4}, "QProgressBar::chunk { background: red; }"),
            CellLayout::progress_bar({120, 80, 250, 4}, ""),
            CellLayout::button({355, 90, 16, 16}, ""),
            CellLayout::data(),
            CellLayout::color_block({5, 5, 70, 24}, 0x3C000000),
        };
        // Every row is 380 by 120, which the icon-list test checks as the row's visual size.
        kit().icon_list("列表框_下载列表").set_cell_layout(cells, 380, 120);
    }
};

TEST_F(KitLists, ColumnListColumnsRowsAndCells)
{
    make_parts_list();
    auto* tree = widget<QTreeView>("列表框_视频解析");
    EXPECT_EQ(tree->model()->columnCount(), 4);
    EXPECT_EQ(tree->model()->headerData(1, Qt::Horizontal).toString(), "视频标题");
    EXPECT_EQ(tree->columnWidth(1), 300);
    // Column 3 was inserted with width 0, so it is hidden while column 2 is not.
    EXPECT_TRUE(tree->isColumnHidden(3));
    EXPECT_FALSE(tree->isColumnHidden(2));

    ASSERT_EQ(kit().row_list("列表框_视频解析").row_count(), 3);
    EXPECT_EQ(shown(tree, 1, 1).toString(), "第2集");
    // The height given to insert_row becomes the drawn row height.
    EXPECT_EQ(tree->visualRect(tree->model()->index(1, 0)).height(), 32);
    // The hidden column keeps its data.
    EXPECT_EQ(kit().row_list("列表框_视频解析").cell_text(2, 3), "cid3");

    kit().row_list("列表框_视频解析").set_cell_text(0, 2, "01:15");
    kit().row_list("列表框_视频解析").set_cell_color(0, 1, 0xFFFF0000);
    EXPECT_EQ(shown(tree, 0, 2).toString(), "01:15");
    // The ARGB value 0xFFFF0000 shows as the red foreground role of that cell.
    EXPECT_EQ(shown(tree, 0, 1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    const std::string icon = png_bytes(40, 40);
    kit().row_list("列表框_视频解析").set_cell_picture(1, 1, icon);
    EXPECT_EQ(kit().row_list("列表框_视频解析").cell_picture(1, 1), icon);
    // cell_picture returns the very bytes given, while the view gets a decoded, non-null icon.
    EXPECT_FALSE(shown(tree, 1, 1, Qt::DecorationRole).value<QIcon>().isNull());
    // A wide picture keeps its aspect ratio in its square icon box instead of being squeezed.
    kit().row_list("列表框_视频解析").set_cell_picture(2, 1, png_bytes(80, 40));
    // An 80 by 40 picture asked at 32 by 32 gives 32 by 16: the width fills the box and the height
    // scales by 32 / 80.
    EXPECT_EQ(shown(tree, 2, 1, Qt::DecorationRole).value<QIcon>().actualSize(QSize(32, 32)),
              QSize(32, 16));

    kit().row_list("列表框_视频解析").set_current_row(2);
    EXPECT_EQ(kit().row_list("列表框_视频解析").current_row(), 2);
    // Deleting row 0 moves the rest up, so the former row 1, P2, is now row 0.
    kit().row_list("列表框_视频解析").delete_row(0);
    EXPECT_EQ(kit().row_list("列表框_视频解析").row_count(), 2);
    EXPECT_EQ(kit().row_list("列表框_视频解析").cell_text(0, 0), "P2");

    // Columns are retitled and resized in place.
    kit().column_list("列表框_视频解析").set_column(3, "地址", 160);
    // set_column with width 160 unhides the column that width 0 had hidden.
    EXPECT_FALSE(tree->isColumnHidden(3));
    EXPECT_EQ(tree->columnWidth(3), 160);
    kit().row_list("列表框_视频解析").clear_rows();
    EXPECT_EQ(kit().row_list("列表框_视频解析").row_count(), 0);
}

TEST_F(KitLists, RowsAddedTogetherShowTheirTextsColoursAndPictures)
{
    make_parts_list();
    make_download_list();
    const std::string icon = png_bytes(20, 20);
    const std::string other_icon = png_bytes(20, 20, Qt::red);
    // Texts in cell 1, pictures in cell 0: the cells both list kinds have.
    const auto batch = [&](const std::string& tag) {
        // A row gives its texts, a height of 40, colours by cell index and pictures by cell index;
        // only row a colours cell 1 red and only row c takes the red picture.
        return std::vector<ListRow>{
            {{"", "a" + tag}, 40, {{1, 0xFFFF0000}}, {{0, icon}}},
            {{"", "b" + tag}, 40, {}, {{0, icon}}},
            {{"", "c" + tag}, 40, {}, {{0, other_icon}}},
        };
    };
    // Both list kinds take the same batches through row_list; `before` is 3 for the parts list and
    // 0 for the still empty download list.
    for (const char* control : {"列表框_视频解析", "列表框_下载列表"}) {
        SCOPED_TRACE(control);
        const int before = kit().row_list(control).row_count();
        // add_rows returns the index of the first added row: `before` for the first batch,
        // `before` + 3 for the second, and -1 for an empty batch, which adds nothing, so the count
        // grows by 6.
        EXPECT_EQ(kit().row_list(control).add_rows(batch("1")), before);
        EXPECT_EQ(kit().row_list(control).add_rows(batch("2")), before + 3);
        EXPECT_EQ(kit().row_list(control).add_rows({}), -1);
        ASSERT_EQ(kit().row_list(control).row_count(), before + 6);
        EXPECT_EQ(kit().row_list(control).cell_text(before, 1), "a1");
        EXPECT_EQ(kit().row_list(control).cell_text(before + 5, 1), "c2");
        // Two batches of a, b, c give icon, icon, other_icon twice over.
        const std::vector<std::string> pictures = {icon, icon, other_icon, icon, icon, other_icon};
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(kit().row_list(control).cell_picture(before + row, 0), pictures[row]) << row;
        }
    }
    auto* tree = widget<QTreeView>("列表框_视频解析");
    // In the parts list the batches start at row 3: row 3 is a1 with its red cell, row 4 is b1
    // with no colour, and row 8 is c2 with the other icon.
    EXPECT_EQ(shown(tree, 3, 1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(shown(tree, 4, 1, Qt::ForegroundRole).isValid());
    EXPECT_EQ(tree->visualRect(tree->model()->index(4, 0)).height(), 40);
    EXPECT_FALSE(shown(tree, 8, 0, Qt::DecorationRole).value<QIcon>().isNull());
    // The first icon-list row's title is drawn in red, the second's in the layout's black.
    auto* list = widget<IconList>("列表框_下载列表");
    // In the download list the batches start at row 0, so row 0 is a1 with red text and row 1 is
    // b1.
    EXPECT_GT(pixels_of(list, list->cell_rect(0, 1), Qt::red), 0);
    EXPECT_EQ(pixels_of(list, list->cell_rect(1, 1), Qt::red), 0);
}

TEST_F(KitLists, RowChecksAreSetByProgramAndToggledByAClickInTheirBox)
{
    make_parts_list();
    auto* tree = widget<QTreeView>("列表框_视频解析");
    kit().column_list("列表框_视频解析").set_row_checked(0, true);
    EXPECT_TRUE(kit().column_list("列表框_视频解析").row_checked(0));
    EXPECT_FALSE(kit().column_list("列表框_视频解析").row_checked(1));

    const QRect row = tree->visualRect(tree->model()->index(1, 0));
    // Clicks the middle of row 1's check box; the second identical click toggles it back off.
    click(tree->viewport(), row.topLeft() + QPoint(8 + 6, 10 + 6));
    EXPECT_TRUE(kit().column_list("列表框_视频解析").row_checked(1));
    click(tree->viewport(), row.topLeft() + QPoint(8 + 6, 10 + 6));
    EXPECT_FALSE(kit().column_list("列表框_视频解析").row_checked(1));
    // A click elsewhere in the row leaves the check alone.
    click(tree->viewport(), row.topLeft() + QPoint(120, 10));
    EXPECT_FALSE(kit().column_list("列表框_视频解析").row_checked(1));

    // A check stays with its row when a row above goes; rows added later come unchecked.
    ColumnListView& list = kit().column_list("列表框_视频解析");
    list.set_row_checked(1, true);
    // After row 0 goes, the checked former row 1 is row 0 and keeps its check.
    list.delete_row(0);
    EXPECT_TRUE(list.row_checked(0));
    // Two rows remain after the deletion, so `added` is 2 and the new rows are 2 and 3; checking 3
    // and deleting it must not pass its check on to row 2.
    const int added = list.add_rows({ListRow{{"新"}, 0, {}, {}}, ListRow{{"后"}, 0, {}, {}}});
    list.set_row_checked(added + 1, true);
    list.delete_row(added + 1);
    EXPECT_FALSE(list.row_checked(added));
    EXPECT_TRUE(list.row_checked(0));
}

TEST_F(KitLists, RightAndCellClicksReportTheRowUnderTheMouse)
{
    make_parts_list();
    auto* tree = widget<QTreeView>("列表框_视频解析");
    std::vector<int> right;
    std::vector<int> chosen;
    std::vector<std::pair<int, int>> cells;
    // Asserts inside the handler that the right-clicked row is already current when it is
    // reported; a click on no row reports -1 and skips that check.
    kit().row_list("列表框_视频解析").on_right_click([&](int row) {
        right.push_back(row);
        if (row >= 0) {
            EXPECT_EQ(kit().row_list("列表框_视频解析").current_row(), row);
        }
    });
    // The selection handler is reached through tabs() on the same control name and records each
    // row it is given.
    kit().tabs("列表框_视频解析").on_selection_changed([&](int row) { chosen.push_back(row); });
    kit().row_list("列表框_视频解析").on_cell_click([&](int row, int cell) {
        cells.emplace_back(row, cell);
    });

    const QRect row = tree->visualRect(tree->model()->index(2, 0));
    // Row 2's centre at x 100, past the 70-wide ID column, then a point near the viewport's bottom
    // below the three 32-high rows, which reports -1.
    click(tree->viewport(), QPoint(100, row.center().y()), Qt::RightButton);
    click(tree->viewport(), QPoint(100, tree->viewport()->height() - 2), Qt::RightButton);
    EXPECT_EQ(right, (std::vector<int>{2, -1}));
    // The right click on empty space leaves row 2 current.
    EXPECT_EQ(kit().row_list("列表框_视频解析").current_row(), 2);

    // One 32-pixel row above row 2's centre is row 1, and 5 pixels into column 1 gives cell (1,
    // 1).
    click(tree->viewport(), QPoint(tree->columnViewportPosition(1) + 5, row.center().y() - 32));
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 1}}));
    // The user's left click changed the current row; the right click before it did not report.
    EXPECT_EQ(chosen, (std::vector<int>{1}));
}

TEST_F(KitLists, IconListRowsAreDrawnFromTheCellLayout)
{
    make_download_list();
    IconListView& downloads = kit().icon_list("列表框_下载列表");
    auto* list = widget<IconList>("列表框_下载列表");
    // insert_row returns the new row's index; a row with no texts is allowed and gets index 1.
    ASSERT_EQ(downloads.insert_row({"", "第一个"}), 0);
    ASSERT_EQ(downloads.insert_row(), 1);
    EXPECT_EQ(downloads.row_count(), 2);
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).size(), QSize(380, 120));

    downloads.set_cell_text(1, 1, "第二个");
    // Cell 5 is the data cell; it keeps text that cell_text reads back.
    downloads.set_cell_text(1, 5, "phase 1");
    // Values go to the bar cells 2 and 3, checks to the button cell 4; row 0's button stays
    // unchecked.
    downloads.set_cell_value(1, 3, 42);
    downloads.set_cell_color(1, 1, 0xFF808080);
    downloads.set_cell_checked(1, 4, true);
    const std::string cover = png_bytes(300, 300);
    downloads.set_cell_picture(1, 0, cover);
    EXPECT_EQ(downloads.cell_text(0, 1), "第一个");
    EXPECT_EQ(downloads.cell_text(1, 5), "phase 1");
    EXPECT_EQ(downloads.cell_picture(1, 0), cover);
    EXPECT_EQ(downloads.cell_value(1, 3), 42);
    EXPECT_TRUE(downloads.cell_checked(1, 4));
    EXPECT_FALSE(downloads.cell_checked(0, 4));
    // Cells the layout does not have keep nothing.
    downloads.set_cell_text(1, 9, "lost");
    EXPECT_EQ(downloads.cell_text(1, 9), "");

    const QRect title = list->cell_rect(1, 1);
    EXPECT_EQ(title.size(), QSize(250, 40));
    // cell_rect places the layout rectangle at its offset (120, 10) from the row's top-left.
    EXPECT_EQ(title.topLeft() - list->visualRect(list->model()->index(1, 0)).topLeft(),
              QPoint(120, 10));
    // 0xFF808080 is (128, 128, 128), so grey pixels in the title show cell 1's colour is used for
    // its drawn text.
    EXPECT_GT(pixels_of(list, title, QColor(128, 128, 128)), 0);
    // A bar fills from the left: at 42 % its middle row differs between the left and right ends.
    const QRect plain = list->cell_rect(1, 3);
    const QImage drawn = list->viewport()->grab().toImage();
    const int middle = plain.center().y();
    // Samples one tenth in from each end of the 250-wide bar, about 25 pixels: at 42 the left
    // sample is in the filled part and the right one is not.
    EXPECT_NE(drawn.pixel(plain.left() + plain.width() / 10, middle),
              drawn.pixel(plain.right() - plain.width() / 10, middle));
    // A bar wears its skin: the red chunk fills the bar up to its value.
    downloads.set_cell_value(1, 2, 50);
    const QRect bar = list->cell_rect(1, 2);
    // At value 50 the left quarter, about 62 pixels, lies inside the red fill and the right
    // quarter, from about 187 pixels, lies past it.
    EXPECT_GT(pixels_of(list, bar.adjusted(0, 0, -bar.width() * 3 / 4, 0), Qt::red), 0);
    EXPECT_EQ(pixels_of(list, bar.adjusted(bar.width() * 3 / 4, 0, 0, 0), Qt::red), 0);

    // A wide picture keeps its aspect ratio inside its 100 x 100 cell instead of being squeezed;
    // it is decoded when it is first drawn.
    downloads.set_cell_picture(1, 0, png_bytes(300, 150));
    // Setting a picture only stores its bytes; `drawn` stays null until painting decodes it, which
    // the grab inside pixels_of brings about.
    EXPECT_TRUE(list->rows().cell(1, 0)->drawn.isNull());
    const QRect picture = list->cell_rect(1, 0);
    // 300 by 150 fitted into 100 by 100 keeps 2:1, giving 100 by 50, so 5000 green pixels.
    EXPECT_EQ(pixels_of(list, picture, Qt::green), 100 * 50);
    EXPECT_EQ(list->rows().cell(1, 0)->drawn.size(), QSize(100, 50));
    // The band 25 pixels in from top and bottom also holds all 5000, so the picture is centred
    // vertically with 25-pixel margins.
    EXPECT_EQ(pixels_of(list, picture.adjusted(0, 25, 0, -25), Qt::green), 100 * 50);
}

TEST_F(KitLists, PicturesPreparedOnAWorkerAreReadyBeforeTheirFirstDrawing)
{
    make_download_list();
    const std::string wide = png_bytes(300, 150);
    std::shared_ptr<const PreparedPicture> prepared;
    std::shared_ptr<const PreparedPicture> refused;
    // Preparation runs on another thread that is joined before any check, so the results are read
    // only after it has finished.
    std::thread([&] {
        prepared = kit().prepare_picture(wide, 100, 100);
        // Bytes that do not decode give a null pointer rather than an empty picture.
        refused = kit().prepare_picture("not a picture", 100, 100);
    }).join();
    ASSERT_NE(prepared_image(prepared), nullptr);
    // Same 100 by 50 fit as a 300 by 150 picture drawn in the 100 by 100 cell.
    EXPECT_EQ(prepared_image(prepared)->size(), QSize(100, 50));
    EXPECT_EQ(refused, nullptr);

    ListRow row;
    // The entry carries cell index, original bytes and the prepared picture; cell_picture still
    // returns the bytes.
    row.pictures.push_back({0, wide, prepared});
    IconListView& downloads = kit().icon_list("列表框_下载列表");
    ASSERT_EQ(downloads.add_rows({row}), 0);
    auto* list = widget<IconList>("列表框_下载列表");
    // The window has nothing to decode: the cell holds the prepared picture from the start.
    EXPECT_EQ(list->rows().cell(0, 0)->drawn.size(), QSize(100, 50));
    EXPECT_EQ(downloads.cell_picture(0, 0), wide);
    EXPECT_EQ(pixels_of(list, list->cell_rect(0, 0), Qt::green), 100 * 50);

    // A prepared picture that arrives after its row is drawn as it came as well.
    ASSERT_EQ(downloads.insert_row(), 1);
    // Handing the prepared picture to an existing row fills `drawn` at once, without decoding on
    // the window's thread.
    downloads.set_prepared_cell_picture(1, {0, wide, prepared});
    EXPECT_EQ(list->rows().cell(1, 0)->drawn.size(), QSize(100, 50));
    EXPECT_EQ(downloads.cell_picture(1, 0), wide);
    EXPECT_EQ(pixels_of(list, list->cell_rect(1, 0), Qt::green), 100 * 50);
}

TEST_F(KitLists, ButtonCellsReportTheirRowAndCellAndLeaveTheCurrentRow)
{
    make_download_list();
    IconListView& downloads = kit().icon_list("列表框_下载列表");
    auto* list = widget<IconList>("列表框_下载列表");
    for (int row = 0; row < 3; ++row) {
        downloads.insert_row();
    }
    std::vector<std::pair<int, int>> clicks;
    std::vector<int> rows;
    downloads.on_cell_click([&](int row, int cell) { clicks.emplace_back(row, cell); });
    downloads.on_row_click([&](int row) { rows.push_back(row); });
    // Two rows remain, so the clicks below use the indexes after the deletion and row 1 is the
    // last row.
    downloads.delete_row(0);
    click(list->viewport(), list->cell_rect(1, 4).center());
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 4}}));
    // A button-cell click reports only its cell: the current row stays -1 and no row click
    // arrives.
    EXPECT_EQ(downloads.current_row(), -1);
    EXPECT_TRUE(rows.empty());
    // A press on the button released elsewhere is no click.
    send_mouse(list->viewport(), QEvent::MouseButtonPress, list->cell_rect(1, 4).center());
    send_mouse(list->viewport(), QEvent::MouseButtonRelease, list->cell_rect(1, 1).center());
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(KitLists, ToolbarButtonsLineUpWithTheirWidths)
{
    for (int item = 0; item < 3; ++item) {
        // insert_button returns indexes 0, 1, 2 in order; each button is 20 wide with its index as
        // its data.
        EXPECT_EQ(kit().toolbar("工具条_轮播切换组").insert_button("", 20, std::to_string(item)),
                  item);
    }
    kit().toolbar("工具条_轮播切换组").set_button_width(0, 45);
    kit().toolbar("工具条_轮播切换组").set_button_selected(0, true);
    auto buttons = widget<QWidget>("工具条_轮播切换组")->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 3);
    std::vector<QRect> places;
    for (auto* button : buttons) {
        places.push_back(button->geometry());
    }
    std::sort(places.begin(), places.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    // Sorted by left edge, widths 45, 20, 20 with 6-pixel gaps give lefts 0, 45 + 6 = 51 and 51 +
    // 20 + 6 = 77.
    EXPECT_EQ(places, (std::vector<QRect>{{0, 0, 45, 9}, {51, 0, 20, 9}, {77, 0, 20, 9}}));
    EXPECT_EQ(kit().toolbar("工具条_轮播切换组").selected_button(), 0);
    EXPECT_EQ(kit().toolbar("工具条_轮播切换组").button_data(2), "2");

    kit().toolbar("工具条_轮播切换组").delete_buttons();
    EXPECT_EQ(kit().toolbar("工具条_轮播切换组").button_count(), 0);
    // Removing all buttons also drops the selection to -1.
    EXPECT_EQ(kit().toolbar("工具条_轮播切换组").selected_button(), -1);
}

TEST_F(KitLists, VerticalToolbarsStackButtonsOfTheirButtonHeight)
{
    for (const char* title : {"首页", "视频解析", "音乐解析"}) {
        // Though asked for width 999, each button comes out 120 by 30, stacked with 8-pixel gaps:
        // tops 0, 30 + 8 = 38 and 76.
        kit().toolbar("工具条_侧栏").insert_button(title, 999);
    }
    std::vector<QRect> places;
    for (auto* button : widget<QWidget>("工具条_侧栏")->findChildren<QToolButton*>()) {
        places.push_back(button->geometry());
    }
    std::sort(places.begin(), places.end(),
              [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    EXPECT_EQ(places, (std::vector<QRect>{{0, 0, 120, 30}, {0, 38, 120, 30}, {0, 76, 120, 30}}));
}

TEST_F(KitLists, ToolbarClicksLeaveTheSelectionToTheProgram)
{
    // The two buttons of the definition come in the order of their left edges.
    ASSERT_EQ(kit().toolbar("工具条_导航").button_count(), 2);
    EXPECT_EQ(kit().toolbar("工具条_导航").button_title(0), "首页");
    EXPECT_EQ(kit().toolbar("工具条_导航").button_title(1), "视频解析");
    // The definition's buttons hold 0 and 1, so the inserted one is index 2.
    ASSERT_EQ(kit().toolbar("工具条_导航").insert_button("音乐解析", 100, "30280"), 2);

    std::vector<int> clicks;
    // Only this handler selects and colours buttons; the clicked one gets 0xFF1E90FF text, the
    // others 0xFF696969, so a repeated click on 2 keeps it selected.
    kit().toolbar("工具条_导航").on_button_click([&](int button) {
        clicks.push_back(button);
        for (int other = 0; other < kit().toolbar("工具条_导航").button_count(); ++other) {
            kit().toolbar("工具条_导航").set_button_selected(other, other == button);
            kit()
                .toolbar("工具条_导航")
                .set_button_text_color(other, other == button ? 0xFF1E90FF : 0xFF696969);
        }
    });
    auto* frame = widget<QWidget>("工具条_导航");
    // Finds a button widget by matching its text to the kit's title for that index; returns null
    // when none matches.
    const auto button_at = [&](int index) {
        for (auto* button : frame->findChildren<QToolButton*>()) {
            if (button->text().toStdString() == kit().toolbar("工具条_导航").button_title(index)) {
                return button;
            }
        }
        return static_cast<QToolButton*>(nullptr);
    };
    click(button_at(2));
    click(button_at(2));
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
    EXPECT_EQ(kit().toolbar("工具条_导航").selected_button(), 2);
    EXPECT_TRUE(button_at(2)->isChecked());
    // Polishing applies the style before the palette is read, so the text colour set by the
    // handler shows.
    button_at(2)->ensurePolished();
    EXPECT_EQ(button_at(2)->palette().color(QPalette::ButtonText), QColor(0x1E, 0x90, 0xFF));

    // Without a handler a click selects nothing.
    kit().toolbar("工具条_导航").on_button_click(nullptr);
    click(button_at(0));
    EXPECT_FALSE(button_at(0)->isChecked());

    kit().toolbar("工具条_导航").set_button_enabled(1, false);
    EXPECT_FALSE(kit().toolbar("工具条_导航").button_enabled(1));
    // A disabled button's click adds nothing to `clicks`.
    click(button_at(1));
    EXPECT_EQ(clicks.size(), 2u);
}

} // namespace
