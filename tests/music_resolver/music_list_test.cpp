#include "music/music_list.h"
#include "support/fake_kit.h"

#include <gtest/gtest.h>

namespace {

MusicTrack track(const std::string& title, const std::string& unavailable = "")
{
    return {title, "歌手", "http://127.0.0.1:9/" + title, "", "", unavailable};
}

std::vector<std::string> titles(ColumnListView& list)
{
    std::vector<std::string> shown;
    for (int row = 0; row < list.row_count(); ++row)
        shown.push_back(list.cell_text(row, 1));
    return shown;
}

// A page is shown again as more of it becomes known: its rows are replaced in place, the rows
// before it stay, and the records and the list always agree.
TEST(MusicList, APageShownAgainReplacesItsRowsInPlace)
{
    FakeKit kit;
    ColumnListView& control = kit.column_list("列表框_音乐解析");
    MusicList list(control);
    list.show({track("一"), track("二")});
    list.replace_from(2, {track("三"), track("四")});
    EXPECT_EQ(titles(control), (std::vector<std::string>{"一", "二", "三", "四"}));

    list.replace_from(2, {track("三", "付费音乐，无法试听和下载"), track("四")});
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.track(2).unavailable, "付费音乐，无法试听和下载");
    EXPECT_EQ(list.track(3).address, "http://127.0.0.1:9/四");

    // A shorter page 1 drops the rows after it.
    list.replace_from(0, {track("五")});
    EXPECT_EQ(titles(control), (std::vector<std::string>{"五"}));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.track(0).title, "五");

    control.set_current_row(0);
    EXPECT_EQ(list.current_row(), 0);
    list.show({});
    EXPECT_EQ(list.current_row(), -1);
}

} // namespace
