/*
 * Checks the home carousel's model. The switch bar is shown only for at least one item and keeps a
 * fixed centre as items are added. The shown index is 1-based and advances with wrap on ticks only
 * while the home page is shown. A switch button (0-based) selects its item and is drawn wider.
 * Fewer than two items never turn.
 */
#include "home/carousel.h"

#include <gtest/gtest.h>

// Each extra item widens the bar by 26 and moves its left edge back by 13, so the centre stays at
// 390.5. For example, 3 items give 342 + 97/2.
TEST(Carousel, SwitchBarIsCentredOnTheTitleBar)
{
    struct Case
    {
        int items;
        bool visible;
        int width;
        int left;
    };
    const Case cases[] = {
        {0, false, 0, 0},
        {1, true, 45, 368},
        {3, true, 97, 342},
        {5, true, 149, 316},
    };
    for (const auto& c : cases) {
        const auto bar = Carousel(c.items).bar_geometry();
        EXPECT_EQ(bar.visible, c.visible) << c.items << " items";
        EXPECT_EQ(bar.width, c.width) << c.items << " items";
        EXPECT_EQ(bar.left, c.left) << c.items << " items";
    }
}

TEST(Carousel, TurnsWithWrapOnlyOnTheHomePage)
{
    Carousel carousel(3);
    ASSERT_TRUE(carousel.turns());
    EXPECT_EQ(carousel.index(), 1);
    std::vector<int> shown;
    for (int tick = 0; tick < 3; ++tick) {
        // Ticks 1→2→3 and then wraps back to 1.
        EXPECT_TRUE(carousel.tick(true));
        shown.push_back(carousel.index());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1}));

    // With the home page hidden the tick reports no turn and the index stays put.
    EXPECT_FALSE(carousel.tick(false));
    EXPECT_EQ(carousel.index(), 1);
}

TEST(Carousel, SwitchButtonShowsItsItemAndWidens)
{
    Carousel carousel(3);
    // Button 2 shows item 3. Button 3 lies past the last item, so selecting it fails and leaves
    // the index unchanged.
    EXPECT_TRUE(carousel.select(2));
    EXPECT_EQ(carousel.index(), 3);
    EXPECT_EQ(carousel.width_of_button(2), 45);
    EXPECT_EQ(carousel.width_of_button(0), 20);
    EXPECT_FALSE(carousel.select(3));
    EXPECT_EQ(carousel.index(), 3);
    // A tick after the last item wraps to 1.
    carousel.tick(true);
    EXPECT_EQ(carousel.index(), 1);
}

TEST(Carousel, FewItemsDoNotTurn)
{
    // An empty carousel shows index 0; a single item stays on index 1.
    Carousel empty(0);
    EXPECT_EQ(empty.index(), 0);
    EXPECT_FALSE(empty.turns());
    EXPECT_FALSE(empty.tick(true));
    Carousel single(1);
    EXPECT_FALSE(single.turns());
    EXPECT_FALSE(single.tick(true));
    EXPECT_EQ(single.index(), 1);
}
