/*
 * Drives the real main window with synthetic mouse clicks to check how the home page reacts. A
 * click on the carousel picture or on a picture-text entry hands the address to a faked xdg-open.
 * A failure tip, found by its text, appears when that program is missing, exits non-zero, or the
 * entry's address was refused. Each part of the four quick-start entries switches the page tabs.
 * FakePrograms sets, for each case, whether xdg-open exists and which exit code it ends with.
 */
#include "app/main_window.h"
#include "home/home_page.h"
#include "kit/qt/icon_list.h"
#include "support/fake_programs.h"
#include "support/main_window_test.h"
#include "support/tips_on_screen.h"

#include <QMouseEvent>

namespace {

// Sends a press with the left button held and then a release with no button held straight to the
// widget at a point in its own coordinates, so no real pointer or window focus is involved.
void click_with_the_mouse(QWidget* target, QPoint at)
{
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// Counts the tips on screen that carry the link-failure text.
int failure_tips(QWidget* window)
{
    return tips_on_screen(window, "链接打开失败");
}

} // namespace

// A click on the carousel picture or a picture-text entry opens its address; when that cannot
// be done (no xdg-open, xdg-open failing, an address refused when it was loaded) a failure tip
// says so.
TEST_F(MainWindowTest, HomeClicksOpenTheirAddressOrShowAFailureTip)
{
    const std::string address = "https://example.invalid/1";
    const std::vector<HomeItem> carousel = {{"轮播", address, "", 0}};
    const std::vector<HomeItem> entries = {{"图文", address, "", 0}, {"拒绝", "", "", 0}};
    open_main_window(carousel, entries);
    QWidget* window = top_level("Tarnel");
    ASSERT_NE(window, nullptr);
    auto* picture = window->findChild<QWidget*>("图片框_轮播图");
    auto* list = window->findChild<IconList*>("列表框_图文广告");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(list, nullptr);
    // Forces the list to lay out now, so the entry rectangles used for click points are valid.
    list->doItemsLayout();
    const auto entry = [list](int row) { return list->visualRect(list->model()->index(row, 0)); };
    ASSERT_FALSE(entry(1).isEmpty());

    struct Case
    {
        const char* what;
        QWidget* clicked;
        QPoint at;
        int xdg_open_exit; // -1: no xdg-open at all
        bool opened;
        std::string handed; // what xdg-open was given
    };
    // The refused entry was loaded with an empty address, so clicking it shows the tip while
    // xdg-open is handed nothing, even though it is present and would succeed.
    const Case cases[] = {
        {"carousel opened", picture, {3, 3}, 0, true, address + "\n"},
        {"entry opened", list->viewport(), entry(0).topLeft() + QPoint(3, 3), 0, true,
         address + "\n"},
        {"handler failed", list->viewport(), entry(0).topLeft() + QPoint(3, 3), 2, false,
         address + "\n"},
        {"no xdg-open", picture, {3, 3}, -1, false, ""},
        {"refused address", list->viewport(), entry(1).topLeft() + QPoint(3, 3), 0, false, ""},
    };
    for (const auto& c : cases) {
        FakePrograms programs;
        if (c.xdg_open_exit >= 0)
            programs.add("xdg-open", c.xdg_open_exit);
        // Tips from the previous case must be gone before the next click; otherwise a leftover tip
        // could satisfy the count of one expected below.
        ASSERT_TRUE(wait_until([&] { return failure_tips(window) == 0; }, 5000)) << c.what;
        click_with_the_mouse(c.clicked, c.at);
        if (c.opened) {
            // Also waits for has_children() to turn false before reading what xdg-open was handed.
            ASSERT_TRUE(
                wait_until([&] { return programs.ran("xdg-open") && !has_children(); }, 5000))
                << c.what;
            EXPECT_EQ(failure_tips(window), 0) << c.what;
        } else {
            EXPECT_TRUE(wait_until([&] { return failure_tips(window) == 1; }, 5000)) << c.what;
        }
        EXPECT_EQ(programs.arguments("xdg-open"), c.handed) << c.what;
    }
}

// Each part of a "快速开始" entry, its picture, title and note, opens the page it describes.
TEST_F(MainWindowTest, QuickStartEntriesOpenTheirPagesFromPictureTitleAndNote)
{
    Application& app = open_main_window({}, {});
    QWidget* window = top_level("Tarnel");
    ASSERT_NE(window, nullptr);
    for (int entry = 1; entry <= 4; ++entry) {
        for (const char* part : {"图片框_首页功能", "标签_首页功能标题", "标签_首页功能说明"}) {
            // Returns to page 0 before every click, so each part is clicked from the home page and
            // not from the page the previous click opened.
            app.main_window()->navigate(0);
            auto* target =
                window->findChild<QWidget*>(QString::fromUtf8(part) + QString::number(entry));
            ASSERT_NE(target, nullptr) << part << entry;
            click_with_the_mouse(target, {3, 3});
            EXPECT_EQ(kit_->tabs("选择夹_页面").current_page(), entry) << part << entry;
        }
    }
}
