// The cover page in the main window, against the fake video site.
#include "data/file_paths.h"
#include "parse_cover_pages_fixture.h"
#include "support/fake_programs.h"
#include "videosite/cover_page.h"
#include "videosite/video_site_tabs.h"

#include <filesystem>
#include <set>

namespace {

// Object names of the window's controls, through which the kit finds them.
constexpr const char* address_input = "编辑框_封面解析_地址";
constexpr const char* parse_button = "按钮_封面解析_解析";
constexpr const char* title_label = "标签_封面解析_视频标题";
// The fake site's lookup path, whose answer some tests replace; a replaced answer stays for the
// rest of the test.
constexpr const char* view_path = "/x/web-interface/view";
constexpr const char* video_title = "当我给拜年祭的快板加了电音配乐…";

// A JSON string literal of `text`.
std::string json_string(const std::string& text)
{
    // Only quote and backslash are escaped, which covers every title the tests pass, including the
    // one holding both.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

class CoverPageTest : public ParseCoverPagesTest
{
protected:
    CoverPage& page() { return *main_window().cover_page(); }

    // Looks up as the user does and waits until the answer is shown.
    void parse(const std::string& input)
    {
        // The parse button is disabled for the whole lookup, so its return to enabled marks the
        // answer as shown; the wait gives up after 20000 ms.
        kit_->edit_box(address_input).set_text(input);
        click(parse_button);
        ASSERT_TRUE(wait_until([this] { return kit_->button(parse_button).enabled(); }, 20000));
    }

    // A lookup answer for a video with this title whose cover is served as `cover_name`.
    std::string view_answer(const std::string& title, const std::string& cover_name)
    {
        // Holds only the fields the page shows: cover picture, title, creation time, description
        // and the owner's name and face, both pictures served by the fake site.
        return R"({"code":0,"message":"0","ttl":1,"data":{"bvid":"BV117411r7R1","aid":85440373,)"
               R"("pic":")" +
               site_.base_url() + "/bfs/archive/" + cover_name + R"(","title":)" +
               json_string(title) +
               R"(,"ctime":1580212263,"desc":"简介","owner":{"mid":1,)"
               R"("name":"作者","face":")" +
               site_.base_url() + R"(/bfs/face/a.jpg"}}})";
    }

    std::filesystem::path cover_dir() { return app().paths().cover_dir; }

    // The files under the run directory that were not there when the window opened.
    std::set<std::string> written_files()
    {
        // Paths are relative to the run directory, so they compare with expected paths made by
        // lexically_relative.
        std::set<std::string> written;
        for (const auto& file : all_files()) {
            if (!baseline_.count(file))
                written.insert(file);
        }
        return written;
    }

private:
    std::set<std::string> all_files()
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(run_.path())) {
            if (entry.is_regular_file())
                files.insert(entry.path().lexically_relative(run_.path()).string());
        }
        return files;
    }

    // Initialised after the base constructor has opened the window, so files written while opening
    // are not counted as written by a test.
    std::set<std::string> baseline_ = all_files();
};

TEST_F(CoverPageTest, CoverOfAVideoNumberOrPageAddressShowsAndSavesUnderItsTitle)
{
    struct Case
    {
        const char* name;
        std::string input;
        bool by_enter;
    };
    // All three inputs name the same video, so every case expects the same result; Enter is sent
    // as a key release on the input.
    const Case cases[] = {
        {"BV number", "BV117411r7R1", false},
        {"video page address", site_.base_url() + "/video/BV117411r7R1", false},
        {"AV number by Enter", "av85440373", true},
    };
    for (const Case& c : cases) {
        // Cleared first so a case cannot pass on the title the previous case showed.
        kit_->label(title_label).set_text("");
        kit_->edit_box(address_input).set_text(c.input);
        if (c.by_enter)
            release_enter(address_input);
        else
            click(parse_button);
        EXPECT_TRUE(wait_until([this] { return kit_->button(parse_button).enabled(); }, 20000))
            << c.name;
        EXPECT_EQ(new_tips(), Texts{"封面解析完成"}) << c.name;
        EXPECT_EQ(kit_->label(title_label).text(), video_title) << c.name;
        EXPECT_TRUE(kit_->picture_box("图片_封面解析_封面").picture() == FakeVideoSite::picture())
            << c.name;
        EXPECT_TRUE(kit_->picture_box("图片框_封面解析_作者头像").picture() ==
                    FakeVideoSite::picture())
            << c.name;
        EXPECT_EQ(std::filesystem::path(page().cover_file()).filename(),
                  "ea0dd34bf41e23a68175680a00e3358cd249105f.jpg")
            << c.name;
        EXPECT_EQ(kit_->label("标签_封面解析_上传时间").text(), "2020-01-28 19:51:03") << c.name;
        EXPECT_EQ(kit_->label("标签_封面解析_作者昵称").text(), "陈楒潼桶桶桶") << c.name;
        EXPECT_EQ(kit_->edit_box("编辑框_封面解析_视频描述").text().rfind("【CB想说的】", 0), 0u)
            << c.name;
    }
    // Shows the cover page's tab so the screenshot holds the last result.
    main_window().navigate(1);
    main_window().video_site_tabs().show(3);
    save_screenshot(window_, "cover_page");

    // A file name can hold "…": the folder is named by the title as it stands.
    const auto folder = cover_dir() / "当我给拜年祭的快板加了电音配乐…";
    const auto file = folder / "ea0dd34bf41e23a68175680a00e3358cd249105f.jpg";
    // Saving twice writes the same file again.
    for (int save = 0; save < 2; ++save) {
        click("按钮_封面解析_保存");
        EXPECT_EQ(new_tips(), Texts{"封面保存完成"});
        EXPECT_TRUE(read_file(file.string()) == FakeVideoSite::picture());
    }
    // Two saves and one new file: the second save overwrote the first.
    EXPECT_EQ(written_files(),
              std::set<std::string>{file.lexically_relative(run_.path()).string()});
    EXPECT_EQ(page().cover_file(), file.string());
}

TEST_F(CoverPageTest, TitlesFromTheSiteCannotLeaveTheCoverFolder)
{
    struct Case
    {
        const char* name;
        std::string title;
        std::string cover_name;
        std::string folder; // under cover_dir
        std::string file;
    };
    const Case cases[] = {
        // What a file name cannot hold takes its full-width form; a name never starts with ".".
        {"brackets", "【MV】洛天依", "cover.jpg", "【MV】洛天依", "cover.jpg"},
        {"slash and colon", "AC/DC: Live", "cover.jpg", "AC／DC： Live", "cover.jpg"},
        {"backslash, star and quote", "a\\b*\"c\"", "cover.jpg", "a＼b＊＂c＂", "cover.jpg"},
        {"dot", ".", "cover.jpg", "_", "cover.jpg"},
        {"dot dot", "..", "cover.jpg", "_.", "cover.jpg"},
        {"climbing", "../../outside", "cover.jpg", "_.／..／outside", "cover.jpg"},
        {"dot dot cover name", "封面", "..", "封面", "_."},
    };
    // Grows by one file per case, since earlier cases' files remain under the run directory.
    std::set<std::string> expected;
    for (const Case& c : cases) {
        site_.answer_with(view_path, view_answer(c.title, c.cover_name));
        parse("BV117411r7R1");
        EXPECT_EQ(new_tips(), Texts{"封面解析完成"}) << c.name;
        EXPECT_EQ(kit_->label(title_label).text(), c.title) << c.name;
        click("按钮_封面解析_保存");
        EXPECT_EQ(new_tips(), Texts{"封面保存完成"}) << c.name;
        // Each title lands in one folder directly under the cover folder: "../../outside" has its
        // first dot turned into "_" and its slashes into full-width ones, giving "_.／..／outside".
        const auto file = cover_dir() / c.folder / c.file;
        EXPECT_TRUE(read_file(file.string()) == FakeVideoSite::picture()) << c.name;
        expected.insert(file.lexically_relative(run_.path()).string());
        EXPECT_EQ(written_files(), expected) << c.name;
    }
}

TEST_F(CoverPageTest, FailedLookupsShowTheFailureAndClearTheLastCover)
{
    struct Case
    {
        const char* name;
        std::string input;
        std::string answer; // replaces the site's lookup answer when not empty
    };
    // The site's own answers first: a replaced answer stays for the rest of the test.
    const Case cases[] = {
        {"no video number", "hello", ""},
        {"the hint", "视频链接/AV号/BV号", ""},
        {"unknown video", "BV1xx411c7mD", ""},
        {"code -404", "BV117411r7R1", R"({"code":-404,"message":"啥都木有","ttl":1})"},
        {"not JSON", "BV117411r7R1", "<html><body>502 Bad Gateway</body></html>"},
    };
    for (const Case& c : cases) {
        // A replaced answer stays: the video is shown again from its recorded answer.
        if (!c.answer.empty())
            site_.answer_with(view_path, single_part_answer());
        parse("BV117411r7R1");
        ASSERT_EQ(new_tips(), Texts{"封面解析完成"}) << c.name;
        if (!c.answer.empty())
            site_.answer_with(view_path, c.answer);
        parse(c.input);
        // The failure clears the title and cover even though the lookup before it succeeded.
        EXPECT_EQ(new_tips(), Texts{"封面解析失败"}) << c.name;
        EXPECT_TRUE(kit_->button(parse_button).enabled()) << c.name;
        EXPECT_EQ(kit_->label(title_label).text(), "") << c.name;
        EXPECT_EQ(kit_->picture_box("图片_封面解析_封面").picture(), "") << c.name;
        click("按钮_封面解析_保存");
        EXPECT_EQ(new_tips(), Texts{"没有可保存的封面"}) << c.name;
    }
}

TEST_F(CoverPageTest, CoverThatFailsToLoadIsNeitherShownNorSaved)
{
    const std::string cover_path = "/bfs/archive/ea0dd34bf41e23a68175680a00e3358cd249105f.jpg";
    const std::string picture = FakeVideoSite::picture();
    // Either fault on the cover alone fails the whole lookup, not just its picture.
    const std::pair<const char*, FaultyAnswer> cases[] = {{"404 page", FaultyAnswer::ErrorPage},
                                                          {"cut short", FaultyAnswer::CutShort}};
    for (const auto& [name, fault] : cases) {
        // Half the picture is the body each fault is given; the lookup itself answers normally.
        site_.answer_faultily(cover_path, fault, picture.substr(0, picture.size() / 2));
        parse("BV117411r7R1");
        EXPECT_EQ(new_tips(), Texts{"封面解析失败"}) << name;
        EXPECT_EQ(kit_->picture_box("图片_封面解析_封面").picture(), "") << name;
        click("按钮_封面解析_保存");
        EXPECT_EQ(new_tips(), Texts{"没有可保存的封面"}) << name;
        // A failed cover load leaves no file and no folder behind.
        EXPECT_EQ(written_files(), std::set<std::string>{}) << name;
    }
}

TEST_F(CoverPageTest, SavingWithNothingParsedWritesNothing)
{
    click("按钮_封面解析_保存");
    EXPECT_EQ(new_tips(), Texts{"没有可保存的封面"});
    EXPECT_EQ(written_files(), std::set<std::string>{});
    // No folder named "_" appears under the cover folder.
    EXPECT_FALSE(std::filesystem::exists(cover_dir() / "_"));
}

TEST_F(CoverPageTest, OpenFolderShowsTheSavedCoverElseItsFolder)
{
    // Nothing saved yet, and no cover folder to show: nothing opens, and the tip says so.
    click("按钮_封面解析_打开目录");
    // The tip may arrive after the click returns, hence the wait.
    EXPECT_TRUE(wait_until([&] { return new_tips() == Texts{"文件夹打开失败"}; }, 5000));

    parse("BV117411r7R1");
    click("按钮_封面解析_保存");
    ASSERT_TRUE(std::filesystem::exists(page().cover_file())) << page().cover_file();
    const std::string folder = (cover_dir() / "当我给拜年祭的快板加了电音配乐…").string();
    // From here each run of xdg-open is recorded; opened() lists the arguments of all runs, each
    // ending in a newline, as the expected strings are built.
    FakePrograms programs;
    programs.add("xdg-open", 0);
    const auto opened = [&programs] { return programs.arguments_of_every_run("xdg-open"); };
    // A saved cover is shown in its folder (selected, where the file manager can).
    click("按钮_封面解析_打开目录");
    // xdg-open is given the title folder, not the file.
    std::string expected = folder + "\n";
    EXPECT_TRUE(wait_until([&] { return opened() == expected; }, 5000)) << opened();

    // The saved cover gone, its folder opens.
    std::filesystem::remove(page().cover_file());
    click("按钮_封面解析_打开目录");
    // expected accumulates, so this click must add exactly one more run, now of the folder with
    // the file gone.
    expected += folder + "\n";
    EXPECT_TRUE(wait_until([&] { return opened() == expected; }, 5000)) << opened();
}

} // namespace
