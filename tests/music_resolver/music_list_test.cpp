#include "music/music_list.h"
#include "music/music_results_view.h"
#include "support/fake_kit.h"

#include <gtest/gtest.h>

namespace {

MusicTrack track(const std::string& title, const std::string& unavailable = "")
{
    return {title, "歌手", "http://127.0.0.1:9/" + title, "", "", unavailable};
}

// The titles the list shows, kept as the results view is told to show them.
class RecordingResultsView : public MusicResultsView
{
public:
    void show_from(int first, const std::vector<MusicTrack>& tracks) override
    {
        titles.resize(static_cast<std::size_t>(first));
        for (const MusicTrack& track : tracks)
            titles.push_back(track.title);
    }

    std::vector<std::string> titles;
};

// A page is shown again as more of it becomes known: its rows are replaced in place, the rows
// before it stay, and the records and the list always agree.
TEST(MusicList, APageShownAgainReplacesItsRowsInPlace)
{
    FakeKit kit;
    ColumnListView& control = kit.column_list("列表框_音乐解析");
    RecordingResultsView view;
    MusicList list(control, view);
    list.show({track("一"), track("二")});
    list.replace_from(2, {track("三"), track("四")});
    EXPECT_EQ(view.titles, (std::vector<std::string>{"一", "二", "三", "四"}));

    list.replace_from(2, {track("三", "付费音乐，无法试听和下载"), track("四")});
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.track(2).unavailable, "付费音乐，无法试听和下载");
    EXPECT_EQ(list.track(3).address, "http://127.0.0.1:9/四");

    // A shorter page 1 drops the rows after it.
    list.replace_from(0, {track("五")});
    EXPECT_EQ(view.titles, (std::vector<std::string>{"五"}));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.track(0).title, "五");

    // The control's chosen row counts only while a track is shown there.
    control.insert_row();
    control.set_current_row(0);
    EXPECT_EQ(list.current_row(), 0);
    list.show({});
    EXPECT_EQ(list.current_row(), -1);
}

} // namespace
