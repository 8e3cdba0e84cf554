/*
 * Drives the bullet-comment page through the whole application window against the fake video site:
 * typing an id, clicking parse or pressing Enter, then reading the list, title, count and tips.
 * Helpers build comment files element by element, so cases choose moments, colours, sending times
 * and sizes. The tests cover list order and cell text, colour and moment forms, and failures that
 * must leave an empty list with the parse button enabled. They also cover saving into a folder
 * named after the title, and the path that opening the folder hands to xdg-open.
 */
#include "data/file_paths.h"
#include "site_pages_fixture.h"
#include "support/fake_programs.h"
#include "videosite/site_answers.h"
#include "videosite/video_site_tabs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <chrono>
#include <filesystem>

namespace {

constexpr const char* address_box = "编辑框_弹幕解析_地址";
constexpr const char* parse_button = "按钮_弹幕解析_解析";
constexpr const char* title_label = "标签_弹幕解析_标题";
constexpr const char* count_frame = "分组框_弹幕数量";
constexpr const char* comment_list = "列表框_弹幕解析";

// The single-part video of the fixtures and the path of its comment file on the comment host.
constexpr const char* fixture_video = "BV117411r7R1";
constexpr const char* fixture_title = "当我给拜年祭的快板加了电音配乐…";
constexpr const char* comment_path = "/146044693.xml";

// The texts of the comments of a comment file in file order, found without a pattern.
std::vector<std::string> comment_texts(const std::string& file)
{
    std::vector<std::string> texts;
    for (auto at = file.find("<d p="); at != std::string::npos; at = file.find("<d p=", at)) {
        const auto start = file.find('>', at) + 1;
        const auto end = file.find("</d>", start);
        texts.push_back(file.substr(start, end - start));
        at = end;
    }
    return texts;
}

// Wraps the elements in the XML declaration, the <i> root and a chatid element carrying the
// fixture's comment id.
std::string comment_file(const std::vector<std::string>& elements)
{
    std::string file = R"(<?xml version="1.0" encoding="UTF-8"?><i><chatid>146044693</chatid>)";
    for (const auto& element : elements)
        file += element;
    return file + "</i>";
}

// One element in the file's p layout: moment, two fixed fields, colour, sending time, then a fixed
// tail.
std::string comment(const std::string& moment, const std::string& colour, long long sent,
                    const std::string& text)
{
    return "<d p=\"" + moment + ",1,25," + colour + "," + std::to_string(sent) +
           ",0,d286a97b,4349604072\">" + text + "</d>";
}

// A file of `count` comments, numbered in file order, with varied colours.
std::string numbered_comments(int count)
{
    std::vector<std::string> elements;
    // Comment i gets moment i.25, colour i*1663 mod 2^24 and sending time 1600000000 + i. For
    // example, comment 2 gets colour 3326. Its text carries an escaped ampersand that the list
    // must keep as written.
    for (int i = 0; i < count; ++i)
        elements.push_back(comment(std::to_string(i) + ".25", std::to_string(i * 1663 % 16777216),
                                   1600000000 + i, "弹幕 &amp; 第" + std::to_string(i) + "条"));
    return comment_file(elements);
}

// A "view" answer naming the fixture video's first part under another title.
std::string view_titled(const std::string& title)
{
    // The title is spliced in as JSON text, so escapes in it are read by the JSON parser. The C++
    // literal "..\\\\.." puts two backslashes here, which JSON reads as one.
    return R"({"code":0,"data":{"bvid":"BV117411r7R1","cid":146044693,"title":")" + title +
           R"("}})";
}

} // namespace

class CommentPageTest : public SitePagesTest
{
protected:
    // Files of tens of thousands of comments take long to serve and to read in a sanitised build
    // on a busy machine, longer than the program gives a parse in all: here each request has only
    // its own limit. No test of this fixture is about that limit.
    void prepare(Application& app) override
    {
        app.video_site().set_action_time_limit(std::chrono::minutes(1));
    }

    // Parses as the user does and waits until the comments are listed.
    void parse(const std::string& id)
    {
        kit_->edit_box(address_box).set_text(id);
        click(parse_button);
        // Waits, with a limit of 20000, for the button to come back on, which is how the end of a
        // parse shows.
        ASSERT_TRUE(wait_until([this] { return kit_->button(parse_button).enabled(); }, 20000));
    }

    // What the comment list shows.
    static const QAbstractItemModel& shown_list()
    {
        return *window()->findChild<QTreeView*>(QString::fromUtf8(comment_list))->model();
    }
    static int listed() { return shown_list().rowCount(); }
    static std::string cell(int row, int column)
    {
        return shown_list().index(row, column).data().toString().toStdString();
    }
    // The text colour a comment row shows.
    static QRgb shown_color(int row)
    {
        // Column 1 holds the comment text, whose foreground role carries the colour.
        return shown_list().index(row, 1).data(Qt::ForegroundRole).value<QColor>().rgba();
    }

    std::vector<std::string> row(int index) const
    {
        return {cell(index, 0), cell(index, 1), cell(index, 2)};
    }

    std::filesystem::path barrage_dir() const { return app_->paths().barrage_dir; }

    // Every "弹幕.xml" under the run directory.
    std::vector<std::filesystem::path> saved_files() const
    {
        std::vector<std::filesystem::path> found;
        // Searches the whole run directory, not only the comment folder, so a file saved anywhere
        // is found.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(run_.path())) {
            if (entry.path().filename() == "弹幕.xml")
                found.push_back(entry.path());
        }
        return found;
    }
};

TEST_F(CommentPageTest, FixtureListsInReverseFileOrderWithTimes)
{
    open();
    parse(fixture_video);

    using Row = std::vector<std::string>;
    // The fixture holds 25 comments, and row 0 is the file's last.
    ASSERT_EQ(listed(), 25);
    EXPECT_EQ(row(0), (Row{"09:52", "这是这个游戏最震撼的几幕之一", "2018-03-01 21:54:49"}));
    EXPECT_EQ(row(1),
              (Row{"20:46", "不如走到面前用扫射   基本全中  伤害爆表", "2018-02-28 22:18:34"}));
    EXPECT_EQ(row(24), (Row{"00:00", "真第一", "2018-02-27 20:13:09"}));
    // Every row's text is checked against the file's texts in reverse.
    auto expected = comment_texts(fixture_text("danmaku_short_25.xml"));
    std::reverse(expected.begin(), expected.end());
    for (int index = 0; index < 25; ++index) {
        EXPECT_EQ(cell(index, 1), expected[index]) << "row " << index;
        // Every comment of the file is white, which is listed black.
        EXPECT_EQ(shown_color(index), 0xFF000000u) << "row " << index;
    }
    EXPECT_EQ(kit_->label(title_label).text(), fixture_title);
    EXPECT_EQ(kit_->group_box(count_frame).text(), "弹幕数量：25");
    EXPECT_EQ(new_tips(), Texts{"弹幕解析完成"});
    EXPECT_TRUE(kit_->button(parse_button).enabled());
    // Switches the main window to page 1 and the site tabs to tab 4 before the screenshot is
    // taken.
    app_->main_window()->navigate(1);
    app_->main_window()->video_site_tabs().show(4);
    save_screenshot(window(), "comment_page");
}

TEST_F(CommentPageTest, CommentsShowTheirColoursAndMoments)
{
    struct Case
    {
        const char* name;
        const char* moment;
        const char* colour;
        Argb shown;
        const char* moment_text;
    };
    // 3600.001 s reads 60:00, so minutes do not roll into hours. 4095 is 0xFFF, giving 0xFF000FFF.
    // 99999999 is 0x5F5E0FF, whose low 24 bits give 0xFFF5E0FF. Colour 16777215 is 0xFFFFFF and is
    // shown black.
    const Case cases[] = {
        {"white is shown black", "1.0", "16777215", 0xFF000000, "00:01"},
        {"red", "75.5", "16711680", 0xFFFF0000, "01:15"},
        {"green, moment truncated", "12.9", "65280", 0xFF00FF00, "00:12"},
        {"four-digit blue", "3600.001", "4095", 0xFF000FFF, "60:00"},
        {"eight digits keep their low 24 bits", "0.5", "99999999", 0xFFF5E0FF, "00:00"},
    };
    std::vector<std::string> elements;
    for (const auto& c : cases)
        elements.push_back(comment(c.moment, c.colour, 1600000000, c.name));
    // All five elements go in one file served with the fixture's view answer, so one parse lists
    // them all.
    site_.answer_with(comment_path, comment_file(elements), "text/xml");
    open();
    parse(fixture_video);

    const int count = static_cast<int>(std::size(cases));
    ASSERT_EQ(listed(), count);
    for (int n = 0; n < count; ++n) {
        const Case& c = cases[n];
        // The list is reversed, so case n sits at row count-1-n. With five cases, case 0 is row 4.
        const int index = count - 1 - n;
        EXPECT_EQ(cell(index, 1), c.name);
        EXPECT_EQ(cell(index, 0), c.moment_text) << c.name;
        // 1600000000 is 12:26:40 UTC, and the expected text is eight hours later.
        EXPECT_EQ(cell(index, 2), "2020-09-13 20:26:40") << c.name;
        EXPECT_EQ(shown_color(index), c.shown) << c.name;
    }
}

TEST_F(CommentPageTest, FailuresEndEmptyWithTheButtonEnabled)
{
    struct Case
    {
        const char* name;
        std::string input;
        std::string view_answer;    // empty: the site's own
        std::string comment_answer; // empty: the site's own
    };
    const std::string good_view = fixture_text("view.json");
    const std::string unknown_video = R"({"code":-404,"message":"啥都木有","ttl":1})";
    // Each case fails at a different step: the input, the view answer or the comment file. The
    // file cases are no element, not XML, bytes 0xC3 0x28 that break UTF-8, an element never
    // closed, 50001 elements, and a 17 MiB text (17 << 20 bytes).
    const Case cases[] = {
        {"only the hint", "视频链接/AV号/BV号", unknown_video, ""},
        {"unknown video", "BV1xx411c7mD", unknown_video, ""},
        {"view answer not JSON", fixture_video, "<html>502 Bad Gateway</html>", ""},
        {"view answer with an error code", fixture_video, R"({"code":-400,"message":"请求错误"})",
         ""},
        {"view answer without data", fixture_video, R"({"code":0})", ""},
        {"comment file of no comment", fixture_video, good_view, "<i><chatid>1</chatid></i>"},
        {"comment file not XML", fixture_video, good_view, R"({"code":-404})"},
        {"comment file with broken UTF-8", fixture_video, good_view,
         comment_file({comment("1.0", "255", 1600000000, "bad \xC3\x28 byte")})},
        {"unterminated comments", fixture_video, good_view,
         "<i>" + std::string(2000, 'x') + "<d p=\"1.0,1,25,255,1600000000\">never closed"},
        {"more comments than a list can hold", fixture_video, good_view, numbered_comments(50001)},
        {"a file over 16 MB", fixture_video, good_view,
         comment_file({comment("1.0", "255", 1600000000, std::string(17 << 20, 'x'))})},
    };
    open();
    for (const auto& c : cases) {
        // A good parse first, so the failure has something to clear.
        site_.answer_with("/x/web-interface/view", good_view);
        site_.answer_with(comment_path, fixture_text("danmaku_short_25.xml"), "text/xml");
        parse(fixture_video);
        ASSERT_EQ(listed(), 25) << c.name;
        // Drops the success tip so only the failure's tip is compared.
        new_tips();

        if (!c.view_answer.empty())
            site_.answer_with("/x/web-interface/view", c.view_answer);
        if (!c.comment_answer.empty())
            site_.answer_with(comment_path, c.comment_answer, "text/xml");
        parse(c.input);
        // Each failure must clear the 25 comments the good parse listed and show a zero count.
        EXPECT_EQ(listed(), 0) << c.name;
        EXPECT_EQ(kit_->group_box(count_frame).text(), "弹幕数量：0") << c.name;
        EXPECT_EQ(new_tips(), Texts{"未获取到弹幕"}) << c.name;
        EXPECT_TRUE(kit_->button(parse_button).enabled()) << c.name;
    }
}

TEST_F(CommentPageTest, FailedTransfersOfTheFileListAndSaveNothing)
{
    // One well-formed comment served broken: cut off in transfer, or replaced by an error page.
    const std::string file = comment_file({comment("1.0", "255", 1600000000, "cut")});
    const std::pair<const char*, FaultyAnswer> cases[] = {{"cut short", FaultyAnswer::CutShort},
                                                          {"404 page", FaultyAnswer::ErrorPage}};
    open();
    for (const auto& [name, fault] : cases) {
        site_.answer_faultily(comment_path, fault, file);
        parse(fixture_video);
        EXPECT_EQ(listed(), 0) << name;
        EXPECT_EQ(new_tips(), Texts{"未获取到弹幕"}) << name;
        click("按钮_弹幕解析_保存");
        EXPECT_EQ(new_tips(), Texts{"没有可保存的弹幕"}) << name;
        // The refused save must not have written a file anywhere under the run directory.
        EXPECT_EQ(saved_files(), std::vector<std::filesystem::path>{}) << name;
    }
}

TEST_F(CommentPageTest, NumbersWrittenAsStringsStillList)
{
    // The view answer with its numbers rewritten as JSON strings must still yield the fixture's 25
    // comments.
    site_.answer_with("/x/web-interface/view", numbers_as_strings(fixture_text("view.json")));
    open();
    parse(fixture_video);
    EXPECT_EQ(listed(), 25);
}

TEST_F(CommentPageTest, SavesTheFileAsUtf8IntoAFolderNamedAfterTheTitle)
{
    struct Case
    {
        const char* title;
        const char* folder;
    };
    // / : ? and backslash become full-width forms, and a leading dot becomes _. So "", "." and
    // ".." never name the comment folder itself or its parent: "." gives "_" and ".." gives "_.".
    const Case cases[] = {
        {"当我给拜年祭的快板加了电音配乐…", "当我给拜年祭的快板加了电音配乐…"},
        {"a/b:c?", "a／b：c？"},
        {"..", "_."},
        {".", "_"},
        {"", "_"},
        {"..\\\\..", "_.＼.."},
    };
    const std::string file = fixture_text("danmaku_short_25.xml");
    open();
    for (const auto& c : cases) {
        site_.answer_with("/x/web-interface/view", view_titled(c.title));
        parse(fixture_video);
        new_tips();
        click("按钮_弹幕解析_保存");
        const auto saved = barrage_dir() / c.folder / "弹幕.xml";
        // The saved bytes must equal the served fixture file unchanged.
        EXPECT_EQ(read_file(saved.string()).value_or("missing"), file) << c.title;
        EXPECT_EQ(new_tips(), Texts{"弹幕保存成功"}) << c.title;
        // Removed after each case, so saved_files shows this file was the only one written.
        std::filesystem::remove(saved);
        EXPECT_EQ(saved_files(), std::vector<std::filesystem::path>{}) << c.title;
    }
}

TEST_F(CommentPageTest, SavingWithNothingParsedWritesNothing)
{
    open();
    click("按钮_弹幕解析_保存");
    EXPECT_EQ(new_tips(), Texts{"没有可保存的弹幕"});

    parse("BV1xx411c7mD"); // unknown: the lookup fails
    new_tips();
    click("按钮_弹幕解析_保存");
    EXPECT_EQ(new_tips(), Texts{"没有可保存的弹幕"});
    EXPECT_EQ(saved_files(), std::vector<std::filesystem::path>{});
}

TEST_F(CommentPageTest, OpenFolderShowsTheSavedFileElseItsFolder)
{
    FakePrograms programs;
    // Stands in for xdg-open, returning 0 and recording each run's arguments as one line per run.
    programs.add("xdg-open", 0);
    const auto opened = [&programs] { return programs.arguments_of_every_run("xdg-open"); };
    open();
    const std::string barrage = barrage_dir().string();
    const std::string folder = barrage + fixture_title;
    std::string expected;
    // Nothing saved yet: the comment folder itself opens.
    click("按钮_弹幕解析_打开目录");
    // The comment folder path ends with a separator that the opened path lacks. The title folder
    // is made by appending the title directly to that path.
    expected += barrage.substr(0, barrage.size() - 1) + "\n";
    EXPECT_TRUE(wait_until([&] { return opened() == expected; }, 5000)) << opened();

    parse(fixture_video);
    click("按钮_弹幕解析_保存");
    click("按钮_弹幕解析_打开目录");
    // After a save, xdg-open gets the title folder, not the file itself.
    expected += folder + "\n";
    EXPECT_TRUE(wait_until([&] { return opened() == expected; }, 5000)) << opened();

    // The saved file gone, its folder opens.
    std::filesystem::remove(folder + "/弹幕.xml");
    click("按钮_弹幕解析_打开目录");
    expected += folder + "\n";
    EXPECT_TRUE(wait_until([&] { return opened() == expected; }, 5000)) << opened();
}

TEST_F(CommentPageTest, EnterParsesOnlyWhileTheButtonIsEnabled)
{
    open();
    auto* box = window()->findChild<QLineEdit*>(QString::fromUtf8(address_box));
    ASSERT_NE(box, nullptr);
    box->setText(fixture_video);
    const auto press_enter = [box] {
        // Only a key release is sent. The box acts on it, but only while the parse button is
        // enabled.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    };

    kit_->button(parse_button).set_enabled(false);
    press_enter();
    // With the button disabled, no view request is made and nothing is listed.
    EXPECT_EQ(site_.requests_to("/x/web-interface/view").size(), 0u);
    EXPECT_EQ(listed(), 0);

    kit_->button(parse_button).set_enabled(true);
    press_enter();
    ASSERT_TRUE(wait_until([this] { return kit_->button(parse_button).enabled(); }, 20000));
    EXPECT_EQ(site_.requests_to("/x/web-interface/view").size(), 1u);
    EXPECT_EQ(listed(), 25);
}

TEST_F(CommentPageTest, TenThousandCommentsList)
{
    // Comment 9999 lists first, and its moment of 9999.25 s reads 166:39, since 9999 = 166 × 60 +
    // 39.
    site_.answer_with(comment_path, numbered_comments(10000), "text/xml");
    open();
    parse(fixture_video);
    ASSERT_EQ(listed(), 10000);
    // &amp; is kept as written in the file, not turned into &.
    EXPECT_EQ(cell(0, 1), "弹幕 &amp; 第9999条");
    EXPECT_EQ(cell(0, 0), "166:39");
    EXPECT_EQ(cell(9999, 1), "弹幕 &amp; 第0条");
    EXPECT_EQ(kit_->group_box(count_frame).text(), "弹幕数量：10000");
}
