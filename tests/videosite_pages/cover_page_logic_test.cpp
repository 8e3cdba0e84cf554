// The cover page's logic against a recording view and the fake video site: what the page shows
// for a lookup and a failed one, what it saves, and which path it has the file manager show.
#include "data/file_paths.h"
#include "page_logic_fixture.h"
#include "videosite/cover_page.h"

#include <filesystem>

namespace {

// The input's hint, shown greyed while the input is empty and unfocused; looked up as it stands,
// it counts as no video number and the lookup fails.
constexpr const char* hint = "视频链接/AV号/BV号";
// The name the fake site's cover is saved under, inside a folder named by the video's title.
constexpr const char* cover_name = "ea0dd34bf41e23a68175680a00e3358cd249105f.jpg";
constexpr const char* video_title = "当我给拜年祭的快板加了电音配乐…";

// Adds the cover page's own output to the recorded common controls: the last video shown, which a
// failed lookup replaces with an empty one.
class RecordingCoverView : public RecordingLookupView<CoverView>
{
public:
    void show_video(const CoverVideo& shown) override { video = shown; }

    CoverVideo video;
};

class CoverPageLogic : public LookupPageTest<RecordingCoverView>
{
protected:
    std::string cover_dir() const { return folder(); }

    // Declared after the fixture's members it takes, so they are built first; its constructor
    // registers the view's handlers and shows the hint, which the first test finds as the only
    // input.
    CoverPage page_{view_, kit_, client_, workers_, cover_dir()};
};

TEST_F(CoverPageLogic, TheInputShowsItsHintUntilFocusedAndAHandedOverNumberInBlack)
{
    struct Case
    {
        const char* name;
        bool gained;
        std::string text;
        std::vector<HintedText> shown; // what the input shows after the focus change
    };
    const Case cases[] = {
        {"gained on the hint", true, hint, {{"", false}}},
        {"lost empty", false, "", {{hint, true}}},
        {"gained on typed text", true, "BV1", {}},
        {"lost with typed text", false, "BV1", {}},
    };
    // Built, the page has shown only the hint, greyed.
    EXPECT_EQ(view_.inputs, (std::vector<HintedText>{{hint, true}}));
    for (const Case& c : cases) {
        view_.inputs.clear();
        // Calls the handler the page registered, as the window would on a focus change; typed text
        // is left as it is, so nothing new is shown.
        view_.input_focus(c.gained, c.text);
        EXPECT_EQ(view_.inputs, c.shown) << c.name;
    }

    // The search page hands a video number over: it shows as typed and is looked up.
    view_.inputs.clear();
    // Calls the page directly, not through the view's parse handler, as another page does when it
    // hands a number over.
    page_.parse_cover("BV117411r7R1");
    EXPECT_EQ(view_.inputs, (std::vector<HintedText>{{"BV117411r7R1", false}}));
    ASSERT_TRUE(wait_parse_done());
    EXPECT_EQ(view_.video.title, video_title);
}

TEST_F(CoverPageLogic, ALookupShowsTheVideoAndSavesTheCoverAsFetched)
{
    EXPECT_EQ(parse("BV117411r7R1"), success_tip("封面解析完成"));
    // The parse button is disabled while the lookup runs and enabled again once its posted result
    // is run.
    EXPECT_EQ(view_.parse_enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(view_.video.title, video_title);
    EXPECT_TRUE(view_.video.cover == FakeVideoSite::picture());
    EXPECT_TRUE(view_.video.avatar == FakeVideoSite::picture());
    EXPECT_EQ(view_.video.upload_time, "2020-01-28 19:51:03");
    EXPECT_EQ(view_.video.author, "陈楒潼桶桶桶");
    EXPECT_EQ(view_.video.description.rfind("【CB想说的】", 0), 0u);

    // For example, the save folder plus the title plus "/" plus the cover's name; the test's
    // folder is the page's cover folder.
    const std::string file = cover_dir() + video_title + "/" + cover_name;
    EXPECT_EQ(page_.cover_file(), file);
    EXPECT_EQ(save(), success_tip("封面保存完成"));
    EXPECT_TRUE(read_file(file) == FakeVideoSite::picture());
}

TEST_F(CoverPageLogic, AFailedLookupClearsThePageAndLeavesNothingToSave)
{
    // A successful lookup first, so each failure must clear what it left.
    ASSERT_EQ(parse("BV117411r7R1"), success_tip("封面解析完成"));
    struct Case
    {
        const char* name;
        std::string input;
    };
    const Case cases[] = {
        {"no video number", "hello"}, {"the hint", hint}, {"unknown video", "BV1xx411c7mD"}};
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.input), failure_tip("封面解析失败")) << c.name;
        EXPECT_EQ(view_.video.title, "") << c.name;
        EXPECT_EQ(view_.video.cover, "") << c.name;
        EXPECT_EQ(save(), failure_tip("没有可保存的封面")) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(CoverPageLogic, AskingAgainWhileALookupRunsStartsNothing)
{
    // The lookup's result waits in the kit until run_posted, so the lookup is still running for
    // the next two requests.
    view_.parse("BV117411r7R1");
    // The answer waits for the window: the lookup is still running.
    view_.parse("BV1xx411c7mD");
    page_.parse_cover("BV1xx411c7mD");
    ASSERT_TRUE(wait_parse_done());
    EXPECT_EQ(view_.parse_enabled, (std::vector<bool>{false, true}));
    // Still only the hint from construction: the refused call did not show its number.
    EXPECT_EQ(view_.inputs.size(), 1u);
    EXPECT_EQ(view_.video.title, video_title);
}

TEST_F(CoverPageLogic, OpenFolderShowsTheSavedCoverElseItsFolderElseTheCoverFolder)
{
    view_.open_folder();
    ASSERT_EQ(parse("BV117411r7R1"), success_tip("封面解析完成"));
    view_.open_folder();
    ASSERT_EQ(save(), success_tip("封面保存完成"));
    view_.open_folder();
    std::filesystem::remove(page_.cover_file());
    view_.open_folder();
    const std::string folder = cover_dir() + video_title + "/";
    // In order: nothing parsed gives the cover folder; parsed but unsaved still gives it; saved
    // gives the file; the file removed gives the title folder.
    EXPECT_EQ(view_.shown_in_folder,
              (std::vector<std::string>{cover_dir(), cover_dir(), page_.cover_file(), folder}));
}

} // namespace
