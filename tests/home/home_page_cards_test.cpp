/*
 * Opens the main window with four picture-text cards and checks that, once they are laid out,
 * every card rectangle lies inside the list's viewport and neither scroll bar has any range.
 */
#include "app/main_window.h"
#include "kit/qt/icon_list.h"
#include "support/main_window_test.h"

#include <QAbstractItemModel>
#include <QScrollBar>

// Four picture-text cards fill the list's one row whole, with no scroll bar to show.
TEST_F(MainWindowTest, FourCardsFitTheHomeListWithoutScrolling)
{
    std::vector<HomeItem> cards;
    for (int i = 1; i <= 4; ++i)
        cards.push_back({"卡片 " + std::to_string(i), "https://example.invalid/", "", 0});
    open_main_window({}, cards);
    auto* list = widget<IconList>("列表框_图文广告");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 4);
    const auto card_rect = [list](int card) {
        return list->visualRect(list->model()->index(card, 0));
    };
    // Layout can finish after the window opens, so the test waits up to five seconds for the last
    // card to get a valid rectangle before it measures anything.
    ASSERT_TRUE(wait_until([&] { return card_rect(3).isValid(); }, 5000));
    for (int card = 0; card < 4; ++card)
        EXPECT_TRUE(list->viewport()->rect().contains(card_rect(card))) << card;
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}
