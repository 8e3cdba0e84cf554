// Events, pop-up menus and message boxes of the Qt window kit.
#include "kit/qt/icon_list.h"
#include "kit_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

namespace {

// Uses KitFixture as it is, so handlers registered in one test do not carry over into another.
class KitEvents : public KitFixture
{};

TEST_F(KitEvents, ClicksOnButtonsAndPictures)
{
    int button_clicks = 0;
    int picture_clicks = 0;
    // on_click works both for a push button and for a QLabel picture box.
    kit().control("按钮_解析").on_click([&] { ++button_clicks; });
    kit().control("图片框_封面").on_click([&] { ++picture_clicks; });
    click(widget<QPushButton>("按钮_解析"));
    click(widget<QLabel>("图片框_封面"));
    // A press inside that is released outside is no click.
    auto* picture = widget<QLabel>("图片框_封面");
    // The press lands inside the box at (5, 5), and the release lands outside it at (500, 5).
    send_mouse(picture, QEvent::MouseButtonPress, {5, 5});
    send_mouse(picture, QEvent::MouseButtonRelease, {500, 5});
    EXPECT_EQ(button_clicks, 1);
    EXPECT_EQ(picture_clicks, 1);

    // A new handler replaces the old one; a disabled button is not clicked.
    int replaced = 0;
    // Registering a second handler replaces the first, so button_clicks stays at 1.
    kit().control("按钮_解析").on_click([&] { ++replaced; });
    click(widget<QPushButton>("按钮_解析"));
    kit().control("按钮_解析").set_enabled(false);
    // A click on the disabled button reaches neither handler.
    click(widget<QPushButton>("按钮_解析"));
    EXPECT_EQ(button_clicks, 1);
    EXPECT_EQ(replaced, 1);
}

TEST_F(KitEvents, KeyReleasesReportTheKitKeyCode)
{
    std::vector<int> keys;
    kit().control("编辑框_地址").on_key_up([&](int key) { keys.push_back(key); });
    auto* edit = widget<QLineEdit>("编辑框_地址");
    // Return and Enter both map to kit_key_enter, A maps to its character code 'A', and F5 maps to
    // 0.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_A, Qt::Key_F5}) {
        release_key(edit, key);
    }
    EXPECT_EQ(keys, (std::vector<int>{kit_key_enter, kit_key_enter, 'A', 0}));
}

TEST_F(KitEvents, FocusChangesSwapTheHint)
{
    // The hint swap of the address boxes, as the pages write it.
    const std::string hint = "视频链接/AV号/BV号";
    kit().edit_box("编辑框_地址").set_text(hint);
    kit().edit_box("编辑框_地址").set_text_color(0xFFC0C0C0);
    // The handler gets true when the box gains focus and false when it loses it. It clears the
    // hint on entry and restores it, in grey, when the box is left empty.
    kit().control("编辑框_地址").on_focus([&](bool gained) {
        if (gained && kit().edit_box("编辑框_地址").text() == hint) {
            kit().edit_box("编辑框_地址").set_text("");
            kit().edit_box("编辑框_地址").set_text_color(0xFF000000);
        } else if (!gained && kit().edit_box("编辑框_地址").text().empty()) {
            kit().edit_box("编辑框_地址").set_text(hint);
            kit().edit_box("编辑框_地址").set_text_color(0xFFC0C0C0);
        }
    });
    auto* edit = widget<QLineEdit>("编辑框_地址");
    kit().control("编辑框_地址").set_focus();
    // Focus changes arrive through the event loop, so the test pumps events until the edit has
    // focus.
    ASSERT_TRUE(pump_until([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->text(), "");
    edit->ensurePolished();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));

    kit().control("按钮_解析").set_focus();
    ASSERT_TRUE(pump_until([&] { return !edit->hasFocus(); }));
    EXPECT_EQ(edit->text().toStdString(), hint);
    EXPECT_EQ(kit().focused_control(), "按钮_解析");
}

TEST_F(KitEvents, RowClicksAndDoubleClicksOfAnIconList)
{
    IconListView& downloads = kit().icon_list("列表框_下载列表");
    downloads.set_cell_layout({CellLayout::text({5, 5, 100, 24})}, 300, 40);
    for (int row = 0; row < 3; ++row) {
        // Each row holds one text per cell, here the single text cell set above.
        downloads.insert_row({"第" + std::to_string(row) + "条"});
    }
    std::vector<int> clicked;
    std::vector<int> doubled;
    downloads.on_row_click([&](int row) { clicked.push_back(row); });
    downloads.on_row_double_click([&](int row) { doubled.push_back(row); });
    auto* list = widget<IconList>("列表框_下载列表");
    // A click on a text cell is a click on its row.
    const QPoint cell = list->cell_rect(1, 0).topLeft() + QPoint(3, 3);
    click(list->viewport(), cell);
    // A double click arrives as press, release, double-click, release; the click above supplies
    // the first press and release.
    send_mouse(list->viewport(), QEvent::MouseButtonDblClick, cell);
    send_mouse(list->viewport(), QEvent::MouseButtonRelease, cell);
    // front() is checked because the double-click sequence may add further row clicks.
    EXPECT_EQ(clicked.front(), 1);
    EXPECT_EQ(doubled, (std::vector<int>{1}));
    EXPECT_EQ(downloads.current_row(), 1);
}

TEST_F(KitEvents, MenusReportTheClickedItemAndTheirTitles)
{
    std::vector<std::pair<int, int>> clicks;
    // An item with neither picture nor title becomes a separator; the other items get a title and,
    // where given, an icon.
    const std::vector<MenuItem> items = {
        {png_bytes(24, 24), "全选"}, {"", "反选"}, {"", ""}, {png_bytes(24, 24), "下载此项"}};
    kit().create_menu(1, items, MenuStyle{},
                      [&](int menu, int item) { clicks.emplace_back(menu, item); });
    EXPECT_EQ(kit().menu_item_title(1, 0), "全选");
    EXPECT_EQ(kit().menu_item_title(1, 2), "");
    EXPECT_EQ(kit().menu_item_title(1, 3), "下载此项");
    // Item 9 is out of range, so its title is empty.
    EXPECT_EQ(kit().menu_item_title(1, 9), "");

    // The menu is created as a child of the window, so findChild can locate it.
    auto* menu = window_->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_TRUE(menu->actions().at(2)->isSeparator());
    menu->ensurePolished();
    menu->adjustSize();
    // Items with an icon are expected to be 32 pixels high under the default MenuStyle.
    EXPECT_EQ(menu->actionGeometry(menu->actions().at(3)).height(), 32);

    kit().popup_menu(1);
    ASSERT_TRUE(pump_until([&] { return menu->isVisible(); }));
    // Triggering the action stands in for a user click, and the handler is called with the menu id
    // and the item index.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 3}}));
    menu->hide();
}

// Presses a button of the next message box as soon as it is open, noting the texts of its buttons.
void answer_next_box(QMessageBox::StandardButton answer, QStringList* texts)
{
    // Polls every 5 ms because the question and message calls block in a modal loop until
    // answered, and the timer still fires inside that loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts->clear();
            for (QAbstractButton* button : box->buttons())
                texts->append(button->text());
            // The texts are sorted so the comparison does not depend on the order of the buttons.
            texts->sort();
            box->button(answer)->click();
            // The timer deletes itself after answering one box, so each call answers exactly one
            // box.
            poll->deleteLater();
        }
    });
    poll->start(5);
}

TEST_F(KitEvents, QuestionsAnswerWhatTheUserPressed)
{
    QStringList texts;
    // The answer is armed before the blocking call, because nothing after that call runs until the
    // box closes.
    answer_next_box(QMessageBox::Yes, &texts);
    EXPECT_TRUE(kit().ask_yes_no("风险操作提示：", "确定清除Cookies信息？"));
    answer_next_box(QMessageBox::No, &texts);
    EXPECT_FALSE(kit().ask_yes_no("风险操作提示：", "确定清除Cookies信息？"));
    // The buttons speak the program's language, not Qt's untranslated English.
    EXPECT_EQ(texts, (QStringList{"否", "是"}));
    // info_box shows one button, so answering Ok closes it and records its single text.
    answer_next_box(QMessageBox::Ok, &texts);
    kit().info_box("提示", "您输入的页码无效，请重新输入。");
    EXPECT_EQ(texts, QStringList{"确定"});
}

} // namespace
