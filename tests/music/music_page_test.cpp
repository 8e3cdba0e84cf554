// The music page's logic against a recording view of its search form and an in-process music
// service: what the form shows, which query each filled form asks for, and when a search may start.
#include "music/music_list.h"
#include "music/music_page.h"
#include "music/music_service.h"
#include "music/music_sources.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/wait_until.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

constexpr const char* hint = "音乐地址/音乐名称/音乐ID";

// Records what the page shows on the form and in the results list and keeps its handlers, so
// the test acts as the user.
class RecordingMusicView : public MusicView, public MusicResultsView
{
public:
    struct Input
    {
        std::string text;
        bool hint = false;
        bool operator==(const Input&) const = default;
    };

    void show_choices(const std::vector<std::string>& shown_sources,
                      const std::vector<std::string>& shown_kinds) override
    {
        sources = shown_sources;
        kinds = shown_kinds;
    }
    void show_input(const std::string& text, bool is_hint) override
    {
        inputs.push_back({text, is_hint});
    }
    void enable_search(bool enabled) override { search_enabled.push_back(enabled); }
    void on_search(std::function<void(MusicSearchForm)> handler) override
    {
        search = std::move(handler);
    }
    void on_input_focus(std::function<void(bool, const std::string&)> handler) override
    {
        input_focus = std::move(handler);
    }

    void show_from(int first, const std::vector<MusicTrack>& tracks) override
    {
        shown_titles.resize(static_cast<std::size_t>(first));
        for (const MusicTrack& track : tracks)
            shown_titles.push_back(track.title);
    }

    std::vector<std::string> sources;
    std::vector<std::string> kinds;
    std::vector<std::string> shown_titles;
    std::vector<Input> inputs;
    std::vector<bool> search_enabled;
    std::function<void(MusicSearchForm)> search;
    std::function<void(bool, const std::string&)> input_focus;
};

// Answers every query at once with one song, and records the queries; held answers wait until
// released.
class RecordingMusicService : public MusicService
{
public:
    MusicAnswer answer(const MusicQuery& query, const WebAction&,
                       const MusicProgress&) const override
    {
        std::unique_lock lock(mutex_);
        queries_.push_back(query);
        released_.wait(lock, [this] { return !held_; });
        MusicAnswer answer;
        answer.reached = true;
        answer.parsed = true;
        answer.results = {
            {"歌" + std::to_string(query.page), "歌手", "http://127.0.0.1:9/a", "", "", ""}};
        return answer;
    }

    std::vector<MusicQuery> queries() const
    {
        std::lock_guard lock(mutex_);
        return queries_;
    }
    void hold(bool held)
    {
        {
            std::lock_guard lock(mutex_);
            held_ = held;
        }
        released_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    mutable std::vector<MusicQuery> queries_;
    bool held_ = false;
};

class MusicPageLogic : public testing::Test
{
protected:
    // Runs the page's posted results until the search button is enabled again.
    bool wait_search_done()
    {
        return wait_until([this] {
            kit_.run_posted();
            return !view_.search_enabled.empty() && view_.search_enabled.back();
        });
    }

    FakeKit kit_;
    Tips tips_{kit_, ""};
    Workers workers_;
    MenuCommands menus_{kit_, "", ""};
    RecordingMusicView view_;
    MusicList list_{kit_.column_list("列表框_音乐解析"), view_};
    std::shared_ptr<RecordingMusicService> service_ = std::make_shared<RecordingMusicService>();
    std::vector<int> played_;
    MusicPage page_{view_,
                    kit_,
                    tips_,
                    workers_,
                    menus_,
                    list_,
                    MusicPageLinks{[this](int row) { played_.push_back(row); }, {}},
                    MusicPlaces{service_, "/tmp/"}};
};

TEST_F(MusicPageLogic, TheFormShowsEachChoiceOnceAndTheHintSwapsWithTheFocus)
{
    std::vector<std::string> source_names;
    for (const MusicSource& source : music_sources())
        source_names.push_back(source.name);
    EXPECT_EQ(view_.sources, source_names);
    EXPECT_EQ(view_.kinds, (std::vector<std::string>{"音乐名称", "音乐ID", "音乐地址"}));
    using Input = RecordingMusicView::Input;
    EXPECT_EQ(view_.inputs, (std::vector<Input>{{hint, true}}));

    view_.input_focus(true, hint);
    view_.input_focus(false, "");
    view_.input_focus(true, "abc"); // typed text stays
    view_.input_focus(false, "abc");
    EXPECT_EQ(view_.inputs, (std::vector<Input>{{hint, true}, {"", false}, {hint, true}}));
}

TEST_F(MusicPageLogic, EachFilledFormAsksItsQueryAndTheHintAsksNothing)
{
    struct Case
    {
        const char* name;
        MusicSearchForm form;
        std::string filter; // "" when nothing is asked
        std::string source;
    };
    const std::vector<Case> cases = {
        {"hint", {0, 0, hint}, "", ""},
        {"empty", {0, 0, ""}, "", ""},
        {"name", {0, 0, "abc"}, "name", music_sources()[0].code},
        {"id", {3, 1, "寻水"}, "id", music_sources()[3].code},
        {"address", {5, 2, "h/1"}, "url", "_"},
        {"nothing chosen", {-1, -1, "abc"}, "name", music_sources()[0].code},
    };
    std::size_t asked = 0;
    for (const Case& c : cases) {
        view_.search(c.form);
        if (c.filter.empty()) {
            EXPECT_EQ(service_->queries().size(), asked) << c.name;
            continue;
        }
        ASSERT_TRUE(wait_search_done()) << c.name;
        ASSERT_EQ(service_->queries().size(), ++asked) << c.name;
        const MusicQuery query = service_->queries().back();
        EXPECT_EQ(query.input, c.form.input) << c.name;
        EXPECT_EQ(query.filter, c.filter) << c.name;
        EXPECT_EQ(query.source, c.source) << c.name;
        EXPECT_EQ(query.page, 1) << c.name;
    }
}

TEST_F(MusicPageLogic, ASearchRunningBlocksAnotherAndTheNextPageContinuesTheSearch)
{
    service_->hold(true);
    view_.search({1, 0, "abc"});
    ASSERT_TRUE(wait_until([this] { return service_->queries().size() == 1; }));
    EXPECT_EQ(view_.search_enabled, std::vector<bool>{false});
    view_.search({2, 0, "other"}); // Enter while the search runs
    service_->hold(false);
    ASSERT_TRUE(wait_search_done());
    EXPECT_EQ(service_->queries().size(), 1u);
    EXPECT_EQ(list_.size(), 1);
    EXPECT_EQ(view_.shown_titles, std::vector<std::string>{"歌1"});

    page_.start_search(page_.current_page() + 1); // "继续加载"
    ASSERT_TRUE(wait_search_done());
    const MusicQuery next = service_->queries().back();
    EXPECT_EQ(next.input, "abc");
    EXPECT_EQ(next.source, music_sources()[1].code);
    EXPECT_EQ(next.page, 2);
    EXPECT_EQ(list_.size(), 2);
    EXPECT_EQ(list_.track(1).title, "歌2");
    EXPECT_EQ(view_.shown_titles, (std::vector<std::string>{"歌1", "歌2"}));
}

} // namespace
