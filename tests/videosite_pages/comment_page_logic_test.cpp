// The bullet-comment page's logic against a recording view and the fake video site: the records
// it lists for a file, what a failed lookup leaves, what it saves, and which path it has the file
// manager show.
#include "data/file_paths.h"
#include "page_logic_fixture.h"
#include "support/test_paths.h"
#include "videosite/comment_page.h"

#include <filesystem>

namespace {

constexpr const char* fixture_video = "BV117411r7R1";
constexpr const char* fixture_title = "当我给拜年祭的快板加了电音配乐…";

// Keeps what the page last showed, every count note, and the hover handler, so tests can read them
// and fire the hover themselves.
class RecordingCommentView : public RecordingLookupView<CommentView>
{
public:
    void show_title(const std::string& shown) override { title = shown; }
    void show_count(const std::string& text) override { count = text; }
    void show_comments(std::vector<Comment> shown) override { comments = std::move(shown); }
    void show_count_note(const std::string& text) override { notes.push_back(text); }
    void on_count_hover(std::function<void()> handler) override
    {
        count_hover = std::move(handler);
    }

    std::string title;
    std::string count;
    std::vector<Comment> comments;
    std::vector<std::string> notes;
    std::function<void()> count_hover;
};

class CommentPageLogic : public LookupPageTest<RecordingCommentView>
{
protected:
    // Declared in the derived fixture, so the base's view, kit, folder, client and workers it
    // takes are already built.
    CommentPage page_{view_, kit_, folder(), client_, workers_};
};

TEST_F(CommentPageLogic, AParseListsTheFileLastCommentFirstAndSavesItUnderTheTitle)
{
    // Before any parse the input shows its hint, flagged as a hint.
    EXPECT_EQ(view_.inputs, (std::vector<HintedText>{{"视频链接/AV号/BV号", true}}));
    EXPECT_EQ(parse(fixture_video), success_tip("弹幕解析完成"));
    // The button is turned off while the parse runs and back on at its end.
    EXPECT_EQ(view_.parse_enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(view_.title, fixture_title);
    EXPECT_EQ(view_.count, "弹幕数量：25");
    // The list runs from the file's last comment to its first. The save below writes the fetched
    // file byte for byte.
    ASSERT_EQ(view_.comments.size(), 25u);
    // White comments are listed black.
    EXPECT_EQ(view_.comments.front(), (Comment{"09:52", "这是这个游戏最震撼的几幕之一", 0xFF000000,
                                               "2018-03-01 21:54:49"}));
    EXPECT_EQ(view_.comments.back(),
              (Comment{"00:00", "真第一", 0xFF000000, "2018-02-27 20:13:09"}));

    EXPECT_EQ(save(), success_tip("弹幕保存成功"));
    const std::string saved = folder() + fixture_title + "/弹幕.xml";
    EXPECT_EQ(read_file(saved).value_or("missing"),
              read_file(fixture_path("danmaku_short_25.xml")).value_or(""));
}

TEST_F(CommentPageLogic, CommentsShowTheirMomentColourAndSendingTime)
{
    struct Case
    {
        const char* name;
        std::string element;
        Comment shown;
    };
    // 12.9 s shows as 00:12 and 75.5 s as 01:15, so seconds are truncated, not rounded. Escaped
    // text such as &lt; stays as sent.
    const Case cases[] = {
        {"white is black",
         R"(<d p="12.9,1,25,16777215,1600000000,0">白</d>)",
         {"00:12", "白", 0xFF000000, "2020-09-13 20:26:40"}},
        {"red",
         R"(<d p="75.5,1,25,16711680,1600000001,0">红</d>)",
         {"01:15", "红", 0xFFFF0000, "2020-09-13 20:26:41"}},
        {"green, text as sent",
         R"(<d p="0.0,1,25,65280,1600000002,0">&lt;3</d>)",
         {"00:00", "&lt;3", 0xFF00FF00, "2020-09-13 20:26:42"}},
    };
    for (const Case& c : cases) {
        // Tips are cleared per case so each case expects exactly one success tip.
        view_.tips.clear();
        // show_comments takes file text directly, so each case feeds one element inside <i>
        // without the site.
        page_.show_comments("<i>" + c.element + "</i>");
        ASSERT_EQ(view_.comments.size(), 1u) << c.name;
        EXPECT_EQ(view_.comments.front(), c.shown) << c.name;
        EXPECT_EQ(view_.tips, success_tip("弹幕解析完成")) << c.name;
    }
}

TEST_F(CommentPageLogic, AFailedLookupClearsTheListAndLeavesNothingToSave)
{
    ASSERT_EQ(parse(fixture_video), success_tip("弹幕解析完成"));
    // The hint text itself and text that is no id fail like an unknown video, and each clears what
    // the earlier parse listed.
    for (const char* input : {"BV1xx411c7mD", "视频链接/AV号/BV号", "hello"}) {
        EXPECT_EQ(parse(input), failure_tip("未获取到弹幕")) << input;
        EXPECT_EQ(view_.title, "") << input;
        EXPECT_EQ(view_.count, "弹幕数量：0") << input;
        EXPECT_TRUE(view_.comments.empty()) << input;
        EXPECT_EQ(save(), failure_tip("没有可保存的弹幕")) << input;
    }
    // Neither the failed parses nor the refused saves wrote anything into the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(CommentPageLogic, InputHintCountNoteAndASecondParseWhileOneRuns)
{
    view_.inputs.clear();
    // Focus while the hint shows empties the box, and leaving it empty puts the hint back.
    view_.input_focus(true, "视频链接/AV号/BV号");
    view_.input_focus(false, "");
    EXPECT_EQ(view_.inputs, (std::vector<HintedText>{{"", false}, {"视频链接/AV号/BV号", true}}));

    // Fires the handler the page registered through on_count_hover.
    view_.count_hover();
    EXPECT_EQ(view_.notes, std::vector<std::string>{"弹幕最多可获取1000条"});

    // The search page hands a video over while the user's parse still runs: it is ignored.
    view_.inputs.clear();
    view_.parse(fixture_video);
    // A handover while a parse runs sets no input and starts nothing. The user's parse then
    // finishes as usual.
    page_.parse_comments("BV1xx411c7mD");
    EXPECT_TRUE(view_.inputs.empty());
    ASSERT_TRUE(wait_parse_done());
    EXPECT_EQ(view_.parse_enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(view_.title, fixture_title);
}

TEST_F(CommentPageLogic, OpenFolderShowsTheSavedFileElseItsFolderElseTheCommentFolder)
{
    // Nothing saved yet, so the comment folder itself is shown.
    view_.open_folder();
    ASSERT_EQ(parse(fixture_video), success_tip("弹幕解析完成"));
    ASSERT_EQ(save(), success_tip("弹幕保存成功"));
    const std::string folder_of_title = folder() + fixture_title;
    view_.open_folder();
    std::filesystem::remove(folder_of_title + "/弹幕.xml");
    // With the saved file removed, its title folder is shown.
    view_.open_folder();
    EXPECT_EQ(view_.shown_in_folder,
              (std::vector<std::string>{folder(), folder_of_title + "/弹幕.xml", folder_of_title}));
}

} // namespace
