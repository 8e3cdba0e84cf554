#include "app/main_window.h"
#include "support/main_window_test.h"

#include <QListWidget>
#include <QScrollBar>

// Four picture-text cards fill the list's one row whole, with no scroll bar to show.
TEST_F(MainWindowTest, FourCardsFitTheHomeListWithoutScrolling)
{
    std::vector<HomeItem> cards;
    for (int i = 1; i <= 4; ++i)
        cards.push_back({"卡片 " + std::to_string(i), "https://example.invalid/", "", 0});
    open_main_window({}, cards);
    auto* list = widget<QListWidget>("列表框_图文广告");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    QListWidgetItem* last = list->item(3);
    ASSERT_TRUE(wait_until([&] { return list->visualItemRect(last).isValid(); }, 5000));
    for (int card = 0; card < 4; ++card)
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(card))))
            << card;
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}
