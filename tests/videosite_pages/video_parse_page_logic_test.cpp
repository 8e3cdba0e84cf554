// The video parse page's logic against a recording view and the fake video site: what a parse
// shows, how failures and the risk control end, the user's choice of streams and subtitles, the
// tick commands, and which parts and streams the download commands hand over.
#include "page_logic_fixture.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "videosite/site_answers.h"
#include "videosite/video_parse_page.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

using Texts = std::vector<std::string>;

// The video lookup endpoint. The failure cases refuse it, and count requests to it to tell whether
// a parse reached the site at all.
constexpr const char* view_path = "/x/web-interface/view";
// The stream endpoint. Refusing only this one leaves the lookup answered, so the page can show the
// video with nothing to download.
constexpr const char* playurl_path = "/x/player/wbi/playurl";
// The fake site answers this id with one part, cid 146044693. The first test parses an av number
// and expects current_video_id() to give this id back.
constexpr const char* single_part_video = "BV117411r7R1";
// A video of ten parts, used where ticks matter and as the parse before each failure, so a failure
// must clear what that parse showed.
constexpr const char* multipart_video = "BV17x411w7KC";

// Records what the page shows and keeps its handlers, so the test acts as the user.
class RecordingVideoParseView : public VideoParseView
{
public:
    // One call of show_input: the text put in the box and whether it is shown as the hint rather
    // than as user text. Defaulted == lets a test compare the whole history at once.
    struct Input
    {
        std::string text;
        bool hint = false;
        bool operator==(const Input&) const = default;
    };

    // Appends rather than replaces, so a test sees the order in which the hint and the typed text
    // swapped.
    void show_input(const std::string& text, bool hint) override { inputs.push_back({text, hint}); }
    // Keeps every toggle. A parse turns the button off and on again, leaving {false, true}, and
    // parse() in the fixture waits on the last entry.
    void enable_parse(bool enabled) override { parse_enabled.push_back(enabled); }
    void show_details(const VideoDetails& shown) override { details = shown; }
    void show_parts(const std::vector<VideoPart>& shown) override
    {
        parts = shown;
        // A new part list starts with every tick off. show_part_checks overwrites these later, and
        // a test that clears `checks` sees whether a command touched them.
        checks.assign(shown.size(), false);
    }
    void show_part_checks(const std::vector<bool>& shown) override { checks = shown; }
    // A full redraw: it replaces the entries and notes the row in `redrawn`, so a test can tell a
    // rebuilt row from one only marked.
    void show_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries) override
    {
        rows[row] = entries;
        redrawn.push_back(row);
    }
    // Replaces the entries without touching `redrawn`: a marking changes which entry is chosen,
    // not which buttons exist.
    void mark_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries) override
    {
        rows[row] = entries;
    }

    void on_parse(std::function<void(const std::string&)> handler) override
    {
        // The page's handlers are kept so the test can call them as the widgets would.
        parse = std::move(handler);
    }
    void on_input_focus(std::function<void(bool, const std::string&)> handler) override
    {
        input_focus = std::move(handler);
    }
    void on_part_check(std::function<void(int, bool)> handler) override
    {
        part_check = std::move(handler);
    }
    void on_current_part(std::function<void(int)> handler) override
    {
        current_part = std::move(handler);
    }
    void on_choice(std::function<void(ChoiceRow, int)> handler) override
    {
        choice = std::move(handler);
    }

    // The user clicks the button titled `title` of `row`.
    void click(ChoiceRow row, const std::string& title)
    {
        // operator[] makes an unknown row an empty list, so the search falls through to the
        // failure below.
        const std::vector<ChoiceEntry>& entries = rows[row];
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            if (entries[entry].title == title) {
                // The handler gets the button's position in the row, not its id.
                choice(row, static_cast<int>(entry));
                return;
            }
        }
        // ADD_FAILURE lets the test go on, so the checks after a wrong title still report.
        ADD_FAILURE() << "no button " << title;
    }
    std::vector<std::string> titles(ChoiceRow row)
    {
        std::vector<std::string> shown;
        for (const ChoiceEntry& entry : rows[row])
            shown.push_back(entry.title);
        return shown;
    }
    std::string chosen(ChoiceRow row)
    {
        // The first entry marked chosen, or "" when none is, as after a failed parse emptied the
        // row.
        for (const ChoiceEntry& entry : rows[row]) {
            if (entry.chosen)
                return entry.title;
        }
        return "";
    }

    std::vector<Input> inputs;
    std::vector<bool> parse_enabled;
    VideoDetails details;
    std::vector<VideoPart> parts;
    std::vector<bool> checks;
    // The latest entries of each row, whether they came from a redraw or from a marking.
    std::map<ChoiceRow, std::vector<ChoiceEntry>> rows;
    // Rows redrawn since a test last cleared this.
    std::vector<ChoiceRow> redrawn;
    std::function<void(const std::string&)> parse;
    std::function<void(bool, const std::string&)> input_focus;
    std::function<void(int, bool)> part_check;
    std::function<void(int)> current_part;
    std::function<void(ChoiceRow, int)> choice;
};

// Builds the page over the recording view, the fake kit and the fake site's client, with a
// download list that records what it is handed. Members are built in declaration order, so page_
// comes after everything it takes, and menu_ is read from the finished page.
class VideoParsePageLogic : public testing::Test
{
protected:
    // The user parses `input` with the parse button; true once the page has shown the answer.
    bool parse(const std::string& input)
    {
        // Calls the page's handler as the parse button would, then runs posted work until the last
        // enable_parse call turned the button back on.
        view_.parse(input);
        return wait_until([this] {
            kit_.run_posted();
            return !view_.parse_enabled.empty() && view_.parse_enabled.back();
        });
    }

    // The texts of the tips shown since the last call, oldest first.
    Texts new_tips() { return tips_shown_since(kit_, tips_read_); }

    // Runs the pop-up menu's entry titled `title` and waits until its parts are handed over.
    bool run_menu(const std::string& title)
    {
        // Runs every entry with that title; a title that is not in the menu runs nothing.
        for (const MenuEntry& entry : menu_) {
            if (entry.title == title)
                entry.command();
        }
        // The page is no longer asking for streams, so the command has handed over all its parts
        // by now.
        return wait_until([this] {
            kit_.run_posted();
            return !page_.asking_streams();
        });
    }

    // Takes the recorded parts and leaves the list empty, so each call returns only what was
    // handed over since the previous one.
    std::vector<VideoPartDownload> handed_over()
    {
        const std::lock_guard hold(lock_);
        return std::exchange(handed_over_, {});
    }

    SiteUnderTest site_;
    FakeKit kit_;
    Tips tips_{kit_, ""};
    Workers workers_;
    TempDir folder_;
    RecordingVideoParseView view_;
    // Guards handed_over_ between the download callback and handed_over().
    std::mutex lock_;
    std::vector<VideoPartDownload> handed_over_;
    // Tips already read; new_tips() hands it to tips_shown_since each time.
    int tips_read_ = 0;
    // The first callback answers false for any two strings. The second records each part and
    // reports a created video, so every download command's parts can be read back.
    VideoParsePage page_{
        view_,
        kit_,
        tips_,
        site_.client,
        workers_,
        VideoPartDownloads{[](const std::string&, const std::string&) { return false; },
                           [this](const VideoPartDownload& part) {
                               const std::lock_guard hold(lock_);
                               handed_over_.push_back(part);
                               return DownloadOutcome::VideoCreated;
                           }},
        folder_.path().string() + "/"};
    // Needs page_ to be built already, which the declaration order gives.
    std::vector<MenuEntry> menu_ = page_.menu_entries();
};

TEST_F(VideoParsePageLogic, AParseShowsTheVideoItsPartsAndTheStreamsOnOffer)
{
    using Input = RecordingVideoParseView::Input;
    // Before any parse, the page has already put the hint into the box, marked as hint.
    EXPECT_EQ(view_.inputs, (std::vector<Input>{{"视频链接/AV号/BV号", true}}));
    // The audio row is filled at construction, before any video is known.
    EXPECT_EQ(view_.titles(ChoiceRow::Audio), (Texts{"192K", "132K", "64K"}));

    ASSERT_TRUE(parse("av85440373"));
    // Off while the parse ran, on again after it.
    EXPECT_EQ(view_.parse_enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(new_tips(), Texts{"视频解析完成"});
    EXPECT_EQ(view_.details.title, "当我给拜年祭的快板加了电音配乐…");
    EXPECT_EQ(view_.details.cover, FakeVideoSite::picture());
    EXPECT_EQ(view_.details.counters, (Texts{"播放：240.42万", "投币：7.28万", "点赞：16.13万",
                                             "评论：2676", "收藏：5.83万", "转发：9620"}));
    EXPECT_EQ(view_.parts,
              (std::vector<VideoPart>{
                  {"P1", "建议改成：建议改成：诸 神 的 电 音 节（不是）", "08:06", "146044693"}}));
    EXPECT_EQ(page_.current_video_id(), single_part_video);
    EXPECT_EQ(view_.titles(ChoiceRow::Quality),
              (Texts{"HDR 真彩", "4K 超清", "1080P 60帧", "1080P 高清", "720P 高清", "480P 清晰",
                     "360P 流畅"}));
    // 1080P is chosen by default although higher qualities are listed.
    EXPECT_EQ(view_.chosen(ChoiceRow::Quality), "1080P 高清");
    // HDR, the first quality, is listed but cannot be clicked.
    EXPECT_FALSE(view_.rows[ChoiceRow::Quality][0].enabled);
    // Signed out, the site offers no subtitles and the row says why.
    EXPECT_EQ(view_.rows[ChoiceRow::Subtitle],
              (std::vector<ChoiceEntry>{{-1, "登录后可选字幕", false, false}}));
}

// Each case first parses the ten-part video successfully, so the checks show what a failure
// clears.
TEST_F(VideoParsePageLogic, FailedParsesClearThePageAndSayWhy)
{
    struct Case
    {
        const char* name;
        std::string input;
        // Refused `times` times with `answer` (none: nothing refused).
        const char* refused_path;
        int times;
        std::string answer;
        const char* tip;
        bool video_shown;
    };
    const Case cases[] = {
        {"no such video", single_part_video, view_path, 1,
         R"({"code":-404,"message":"啥都木有","ttl":1})", "视频解析失败", false},
        {"no video number", "https://example.com/watch?v=1", nullptr, 0, "", "视频解析失败", false},
        {"risk control on the video", single_part_video, view_path, 2,
         R"({"code":-352,"message":"-352","ttl":1})", risk_control_text, false},
        // The video shows; nothing of it can be downloaded, and the tip says why.
        {"risk control on the streams", single_part_video, playurl_path, 2,
         R"({"code":-352,"message":"-352","ttl":1})", risk_control_text, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(multipart_video)) << c.name;
        ASSERT_EQ(new_tips(), Texts{"视频解析完成"}) << c.name;
        // The site answers `answer` to the next `times` requests to that path.
        if (c.refused_path)
            site_.site.refuse(c.refused_path, c.times, c.answer);
        // Lookups so far, so the check below tells whether this parse asked the site.
        const auto lookups = site_.site.requests_to(view_path).size();

        ASSERT_TRUE(parse(c.input)) << c.name;
        EXPECT_EQ(new_tips(), Texts{c.tip}) << c.name;
        // The three cases with a video number reach the lookup; the link without one ends before
        // any request.
        EXPECT_EQ(site_.site.requests_to(view_path).size() > lookups, c.refused_path != nullptr)
            << c.name;
        EXPECT_EQ(view_.parts.size(), c.video_shown ? 1u : 0u) << c.name;
        EXPECT_EQ(view_.details.title.empty(), !c.video_shown) << c.name;
        // Six counters stay even when the video is cleared.
        EXPECT_EQ(view_.details.counters.size(), 6u) << c.name;
        EXPECT_EQ(page_.current_first_cid().empty(), !c.video_shown) << c.name;
        // Empty in all four cases: even when the video shows, no streams came to choose from.
        EXPECT_EQ(view_.rows[ChoiceRow::Quality], std::vector<ChoiceEntry>{}) << c.name;
        // The parts of the video before are gone: the download commands take nothing of them.
        if (!c.video_shown) {
            // With nothing shown, "download all" has no parts, hands over none and tips that
            // nothing was chosen.
            ASSERT_TRUE(run_menu("下载全部")) << c.name;
            EXPECT_EQ(handed_over().size(), 0u) << c.name;
            EXPECT_EQ(new_tips(), Texts{"没有选中要下载的视频"}) << c.name;
        }
    }
}

TEST_F(VideoParsePageLogic, TheUsersChoiceOfStreamsAndSubtitlesGoesWithTheDownloads)
{
    // Signed-in cookies, so the site offers subtitles to choose.
    site_.account.cookies = fake_site_cookies;
    ASSERT_TRUE(parse(single_part_video));
    ASSERT_EQ(view_.chosen(ChoiceRow::Quality), "1080P 高清");

    struct Step
    {
        ChoiceRow row;
        const char* title;
        const char* chosen; // what the row marks chosen then
    };
    const Step steps[] = {
        {ChoiceRow::Quality, "720P 高清", "720P 高清"},
        // A quality the account may not fetch cannot be chosen.
        {ChoiceRow::Quality, "4K 超清", "720P 高清"},
        {ChoiceRow::Audio, "64K", "64K"},
        {ChoiceRow::Subtitle, "English", "English"},
    };
    for (const Step& step : steps) {
        // Cleared so each step sees only the redraws its own click caused.
        view_.redrawn.clear();
        view_.click(step.row, step.title);
        EXPECT_EQ(view_.chosen(step.row), step.chosen) << step.title;
        // A new quality has codecs of its own; the clicked row is only marked.
        EXPECT_EQ(view_.redrawn, step.row == ChoiceRow::Quality ? std::vector{ChoiceRow::Codec}
                                                                : std::vector<ChoiceRow>{})
            << step.title;
    }
    ASSERT_FALSE(view_.rows[ChoiceRow::Codec].empty());
    // Any codec works; the last one is used so the hand-over must carry a codec other than the
    // first.
    const ChoiceEntry codec = view_.rows[ChoiceRow::Codec].back();
    view_.click(ChoiceRow::Codec, codec.title);
    EXPECT_EQ(view_.chosen(ChoiceRow::Codec), codec.title);

    // The current row decides what "download this" takes.
    view_.current_part(0);
    ASSERT_TRUE(run_menu("下载此项"));
    const std::vector<VideoPartDownload> parts = handed_over();
    ASSERT_EQ(parts.size(), 1u);
    // The source carries the video id, the part's cid, the ids of the chosen quality and audio as
    // text, and the chosen codec's id.
    EXPECT_EQ(parts[0].source, (VideoPartSource{single_part_video, "146044693", "64", "30216",
                                                std::to_string(codec.id)}));
    EXPECT_EQ(parts[0].cover, FakeVideoSite::picture());
    // Choosing "English" is kept as its language code.
    EXPECT_EQ(page_.chosen_subtitles(), Texts{"en-US"});
    // The parse's tip is still unread, since new_tips() was not called after it.
    EXPECT_EQ(new_tips(), (Texts{"视频解析完成", "解析任务创建完成"}));
}

TEST_F(VideoParsePageLogic, TheTickAndDownloadCommandsTakeTheirParts)
{
    ASSERT_TRUE(parse(multipart_video));
    ASSERT_EQ(view_.parts.size(), 10u);
    // Maps row positions to the cids of the kept list, so each step's expectation reads as rows.
    const auto cids_of = [](const std::vector<VideoPart>& parts, std::vector<int> rows) {
        Texts cids;
        for (const int row : rows)
            cids.push_back(parts[static_cast<std::size_t>(row)].cid);
        return cids;
    };
    // A copy of the list as parsed, compared against the cids the commands hand over.
    const std::vector<VideoPart> listed = view_.parts;

    // The user ticks rows 1 and 3 and makes row 2 the current one.
    view_.part_check(1, true);
    view_.part_check(3, true);
    view_.current_part(2);
    struct Step
    {
        const char* command;
        std::vector<bool> checks; // the ticks shown after it (none: left alone)
        std::vector<int> handed;  // the rows whose parts go to the download list
    };
    const std::vector<bool> none(10, false);
    std::vector<bool> inverted(10, true);
    // The ticks "invert" gives from ticks on rows 1 and 3: all rows but those two.
    inverted[1] = inverted[3] = false;
    // Traced: "download this" takes current row 2; "download ticked" takes 1 and 3; "invert"
    // leaves 0, 2 and 4 to 9 ticked, which the next "download ticked" takes; "untick all" leaves
    // none, so nothing goes; "tick all" then "download all" take all ten.
    const Step steps[] = {
        {"下载此项", {}, {2}},
        {"下载选中", {}, {1, 3}},
        {"反选", inverted, {}},
        {"下载选中", {}, {0, 2, 4, 5, 6, 7, 8, 9}},
        {"全部取消", none, {}},
        {"下载选中", {}, {}},
        {"全选", std::vector<bool>(10, true), {}},
        {"下载全部", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Step& step : steps) {
        // Cleared so an empty `checks` afterwards means the command left the ticks alone.
        view_.checks.clear();
        ASSERT_TRUE(run_menu(step.command)) << step.command;
        EXPECT_EQ(view_.checks, step.checks) << step.command;
        Texts cids;
        for (const VideoPartDownload& part : handed_over()) {
            EXPECT_EQ(part.source.video_id, multipart_video) << step.command;
            cids.push_back(part.source.cid);
        }
        EXPECT_EQ(cids, cids_of(listed, step.handed)) << step.command;
    }
}

TEST_F(VideoParsePageLogic, TheHintSwapsWithTheFocusAndASecondParseWaitsForTheFirst)
{
    using Input = RecordingVideoParseView::Input;
    view_.inputs.clear();
    // Focus on the box while it shows the hint clears it to empty user text; focus out with
    // nothing typed puts the hint back. Focus in and out with "BV1" typed shows nothing new,
    // giving exactly the two entries checked below.
    view_.input_focus(true, "视频链接/AV号/BV号");
    view_.input_focus(false, "");
    view_.input_focus(true, "BV1");
    view_.input_focus(false, "BV1");
    EXPECT_EQ(view_.inputs, (std::vector<Input>{{"", false}, {"视频链接/AV号/BV号", true}}));

    // A second parse starts while the first is running. Only one lookup reaches the site, and the
    // button is turned off and on once.
    page_.parse_video(single_part_video);
    view_.parse(single_part_video);
    ASSERT_TRUE(wait_until([this] {
        kit_.run_posted();
        return view_.parse_enabled.back();
    }));
    // After the parse the box holds the id as user text.
    EXPECT_EQ(view_.inputs.back(), (Input{single_part_video, false}));
    EXPECT_EQ(view_.parse_enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(site_.site.requests_to(view_path).size(), 1u);
}

} // namespace
