// The video parse page in the main window, against the fake video site.
#include "data/file_paths.h"
#include "parse_cover_pages_fixture.h"
#include "services/menu_commands.h"
#include "support/test_paths.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_tabs.h"

#include <QLineEdit>
#include <QTimer>
#include <algorithm>

namespace {

// Object names by which the kit finds the page's controls. view_path is the lookup the page sends
// for a video. not_found_answer is a -404 reply for cases where the site must report no such
// video.
constexpr const char* address_input = "编辑框_视频解析_地址";
constexpr const char* parse_button = "按钮_视频解析_解析";
constexpr const char* parts_list = "列表框_视频解析";
constexpr const char* quality_bar = "工具条_视频品质";
constexpr const char* audio_bar = "工具条_音频品质";
constexpr const char* view_path = "/x/web-interface/view";
constexpr const char* not_found_answer = R"({"code":-404,"message":"啥都木有","ttl":1})";

// Counter titles expected once a failure has cleared the info bar: each of the six counters back
// at 0.
const std::vector<std::string> cleared_counters = {"播放：0", "投币：0", "点赞：0",
                                                   "评论：0", "收藏：0", "转发：0"};

// Fixture for the parse page. Each helper reads the page's controls through the inherited kit_ by
// object name, so the tests see what the user sees rather than the page's internal state.
class VideoParsePageTest : public ParseCoverPagesTest
{
protected:
    VideoParsePage& page() { return *main_window().video_parse_page(); }

    // Parses as the user does and waits until the lookup's answer is shown.
    void parse(const std::string& input)
    {
        // The text goes into the address box before the click, so the page parses exactly what a
        // user would type. The 20-second wait relies on the button coming back enabled when the
        // lookup ends, and fails the test if it never does.
        kit_->edit_box(address_input).set_text(input);
        click(parse_button);
        ASSERT_TRUE(wait_until([this] { return kit_->button(parse_button).enabled(); }, 20000));
    }

    // Each row's cells joined by " | ".
    std::vector<std::string> rows()
    {
        std::vector<std::string> texts;
        for (int row = 0; row < kit_->row_list(parts_list).row_count(); ++row) {
            // Only the first four cells are read. Cell 0 gets an empty prefix and cells 1 to 3 get
            // " | ", so a row reads like "P1 | <title> | 08:06 | 146044693".
            std::string text;
            for (int cell = 0; cell < 4; ++cell)
                text += (cell ? " | " : "") + kit_->row_list(parts_list).cell_text(row, cell);
            texts.push_back(text);
        }
        return texts;
    }

    // Indices of the ticked rows, read through the column view of the same list. An empty vector
    // means nothing is ticked.
    std::vector<int> checked_rows()
    {
        std::vector<int> checked;
        for (int row = 0; row < kit_->row_list(parts_list).row_count(); ++row) {
            if (kit_->column_list(parts_list).row_checked(row))
                checked.push_back(row);
        }
        return checked;
    }

    // Titles of the info toolbar's buttons in order, e.g. "播放：240.42万" after a parse and every
    // counter at 0 after a failure.
    std::vector<std::string> counters()
    {
        std::vector<std::string> titles;
        for (int button = 0; button < kit_->toolbar("工具条_视频信息").button_count(); ++button)
            titles.push_back(kit_->toolbar("工具条_视频信息").button_title(button));
        return titles;
    }

    // Returns the bar's button whose text equals title. Hidden buttons are skipped, so a hidden
    // button with the same text is never returned; nullptr means no visible match.
    QAbstractButton* bar_button(const char* bar, const char* title)
    {
        for (auto* button : widget<QWidget>(bar)->findChildren<QAbstractButton*>()) {
            if (button->text() == QString::fromUtf8(title) && !button->isHidden())
                return button;
        }
        return nullptr;
    }

    // The kit gives the title at the index and bar_button finds the widget. If no visible button
    // matches, a default QColor is returned, which equals neither expected colour, so the check
    // fails instead of dereferencing null.
    QColor button_text_color(const char* bar, int button)
    {
        const std::string title = kit_->toolbar(bar).button_title(button);
        QAbstractButton* target = bar_button(bar, title.c_str());
        if (!target)
            return {};
        // Polishing first applies the style to the palette, so the colour read is the one actually
        // painted rather than an unstyled default.
        target->ensurePolished();
        return target->palette().color(QPalette::ButtonText);
    }
};

// Four spellings of one video are parsed in turn: BV number, lower-case AV number, full link with
// a query, and link with an upper-case AV number. Each must fill the page identically, with the BV
// number as the id, one part listed and nothing ticked.
TEST_F(VideoParsePageTest, VideoNumberAndFullLinkParseTheSame)
{
    struct Case
    {
        const char* name;
        std::string input;
    };
    const Case cases[] = {
        {"BV number", "BV117411r7R1"},
        {"AV number in lower case", "av85440373"},
        {"full link", "https://www.bilibili.com/video/BV117411r7R1?p=1&spm_id_from=333.1007"},
        {"link with an AV number", "https://www.bilibili.com/video/AV85440373/"},
    };
    for (const Case& c : cases) {
        parse(c.input);
        EXPECT_EQ(new_tips(), Texts{"视频解析完成"}) << c.name;
        EXPECT_TRUE(kit_->button(parse_button).enabled()) << c.name;
        EXPECT_EQ(page().current_video_id(), "BV117411r7R1") << c.name;
        EXPECT_EQ(page().current_first_cid(), "146044693") << c.name;
        EXPECT_EQ(kit_->label("标签_视频解析_标题").text(), "当我给拜年祭的快板加了电音配乐…")
            << c.name;
        EXPECT_EQ(
            kit_->edit_box("编辑框_视频解析_描述").text().rfind("【CB想说的】看完拜年祭之后", 0),
            0u)
            << c.name;
        EXPECT_TRUE(page().cover_picture() == FakeVideoSite::picture()) << c.name;
        EXPECT_EQ(rows(),
                  Texts{"P1 | 建议改成：建议改成：诸 神 的 电 音 节（不是） | 08:06 | 146044693"})
            << c.name;
        EXPECT_EQ(checked_rows(), std::vector<int>{}) << c.name;
        EXPECT_EQ(counters(), (Texts{"播放：240.42万", "投币：7.28万", "点赞：16.13万",
                                     "评论：2676", "收藏：5.83万", "转发：9620"}))
            << c.name;
    }
    // Tab 1 of the main window and tab 1 of the site tabs are shown so the screenshot captures the
    // parse page.
    main_window().navigate(1);
    main_window().video_site_tabs().show(1);
    save_screenshot(window_, "video_parse_page");
}

// count_text keeps counts up to 10000 as digits and shows larger ones in units of ten thousand,
// rounded to two decimals with trailing zeros dropped. For example, 123456 is 12.3456 and shows
// "12.35万"; 123000 shows "12.3万"; 19995 is 1.9995, which rounds to "2万". Negative counts and the
// largest long long are covered too.
TEST(CountText, CountsAboveTenThousandShowInUnitsOfTenThousand)
{
    struct Case
    {
        long long count;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {9999, "9999"},
                          {10000, "10000"},
                          {10001, "1万"},
                          {123456, "12.35万"},
                          {123000, "12.3万"},
                          {19995, "2万"},
                          {2404179, "240.42万"},
                          {-5, "-5"},
                          {9223372036854775807LL, "922337203685477.58万"}};
    for (const Case& c : cases)
        EXPECT_EQ(count_text(c.count), c.text) << c.count;
}

// parse_video is called directly, not through the box, yet the box must show the input. The ten
// parts are listed with their cids, and then the parts menu's tick commands are run in sequence.
TEST_F(VideoParsePageTest, MultiPartVideoListsEveryPartAndTheTickCommandsWork)
{
    main_window().navigate(1);
    main_window().video_site_tabs().show(1);
    page().parse_video("av170001");
    ASSERT_TRUE(wait_until([this] { return kit_->button(parse_button).enabled(); }, 20000));
    EXPECT_EQ(new_tips(), Texts{"视频解析完成"});
    EXPECT_EQ(kit_->edit_box(address_input).text(), "av170001");
    EXPECT_EQ(page().current_video_id(), "BV17x411w7KC");
    const auto listed = rows();
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed[0], "P1 | Хоп | 03:19 | 279786");
    EXPECT_EQ(listed[8], "P9 | Няма накъде | 03:21 | 267714");
    EXPECT_EQ(listed[9], "P10 | Gadna poroda | 03:18 | 270380");
    EXPECT_EQ(page().row_cid(9), "270380");
    EXPECT_EQ(page().row_title(0), "Хоп");
    EXPECT_EQ(page().video_title(), "【MV】保加利亚妖王AZIS视频合辑");
    main_window().navigate(1);
    main_window().video_site_tabs().show(1);
    save_screenshot(window_, "video_parse_page_parts");

    // The user ticks row 3; then the commands of the list's pop-up menu, by item index.
    kit_->column_list(parts_list).set_row_checked(3, true);
    // Each step starts from the state the previous one left. Starting with row 3 ticked: item 1
    // inverts to every row but 3; inverting again gives {3}; item 0 ticks all; item 2 clears all;
    // inverting the empty set ticks all again.
    struct Step
    {
        int item;
        std::vector<int> checked;
    };
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Step steps[] = {
        {1, {0, 1, 2, 4, 5, 6, 7, 8, 9}}, // 反选
        {1, {3}},                         // 反选
        {0, all},                         // 全选
        {2, {}},                          // 全部取消
        {1, all},                         // 反选
    };
    for (const Step& step : steps) {
        main_window().menu_commands().run(PopupMenu::VideoParts, step.item);
        // A failing step is reported by that item's title read from the menu, not by its index.
        EXPECT_EQ(checked_rows(), step.checked) << kit_->menu_item_title(1, step.item);
    }
}

TEST_F(VideoParsePageTest, UnavailableQualitiesAreGreyAndDisabledAndTheFirstAvailableIsChosen)
{
    parse("BV117411r7R1");
    ASSERT_EQ(new_tips(), Texts{"视频解析完成"});
    const Texts titles = {"HDR 真彩",  "4K 超清",   "1080P 60帧", "1080P 高清",
                          "720P 高清", "480P 清晰", "360P 流畅"};
    // Seven buttons, of which only the last four are available for this video. Button 3, the first
    // available one, is therefore selected, and the page reports quality 80 for it.
    const std::vector<bool> available = {false, false, false, true, true, true, true};
    ASSERT_EQ(kit_->toolbar(quality_bar).button_count(), 7);
    for (int button = 0; button < 7; ++button) {
        const auto index = static_cast<std::size_t>(button);
        EXPECT_EQ(kit_->toolbar(quality_bar).button_title(button), titles[index]);
        EXPECT_EQ(kit_->toolbar(quality_bar).button_enabled(button), available[index])
            << titles[index];
        EXPECT_EQ(button_text_color(quality_bar, button),
                  available[index] ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80))
            << titles[index];
    }
    EXPECT_EQ(kit_->toolbar(quality_bar).selected_button(), 3);
    EXPECT_EQ(page().selected_video_quality(), 80);
    // Every button shows whole: inside its bar, and the bar inside its group frame.
    QWidget* bar = widget<QWidget>(quality_bar);
    EXPECT_LE(bar->geometry().right(), bar->parentWidget()->contentsRect().right());
    for (const std::string& title : titles) {
        const QAbstractButton* button = bar_button(quality_bar, title.c_str());
        ASSERT_NE(button, nullptr) << title;
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << title;
    }

    // The user picks 720P; a grey button cannot be picked.
    bar_button(quality_bar, "720P 高清")->click();
    // Clicking the disabled 4K button after 720P must change nothing: the quality stays 64 and
    // button 4 stays selected. The earlier 1080P choice is no longer checked.
    bar_button(quality_bar, "4K 超清")->click();
    EXPECT_EQ(page().selected_video_quality(), 64);
    EXPECT_EQ(kit_->toolbar(quality_bar).selected_button(), 4);
    EXPECT_FALSE(bar_button(quality_bar, "1080P 高清")->isChecked());

    // The audio bar sets the audio quality handed to downloads.
    struct AudioCase
    {
        const char* title;
        int id;
        int button;
    };
    // Each click sets the audio quality id the page hands to downloads and moves the selection.
    // After every click the bar must still show exactly three visible buttons.
    for (const AudioCase& c : {AudioCase{"64K", 30216, 2}, AudioCase{"192K", 30280, 0}}) {
        ASSERT_NE(bar_button(audio_bar, c.title), nullptr) << c.title;
        bar_button(audio_bar, c.title)->click();
        EXPECT_EQ(main_window().video_parse_page()->audio_quality_id(), c.id) << c.title;
        EXPECT_EQ(kit_->toolbar(audio_bar).selected_button(), c.button) << c.title;
        const auto buttons = widget<QWidget>(audio_bar)->findChildren<QAbstractButton*>();
        EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(),
                                [](const QAbstractButton* button) { return !button->isHidden(); }),
                  3);
    }
}

// Each case first parses the single-part answer successfully, so the failure must clear what that
// parse showed. Then the lookup's answer is swapped and the case's input is parsed.
TEST_F(VideoParsePageTest, FailuresEndInTheFailureStateWithTheButtonEnabled)
{
    struct Case
    {
        const char* name;
        std::string input;
        std::string answer; // what the site answers the lookup
        bool asks_site;     // an input without a video number is not looked up
    };
    const Case cases[] = {
        {"hint only", "视频链接/AV号/BV号", not_found_answer, true},
        {"no video number", "https://example.com/watch?v=1", not_found_answer, false},
        {"code -404", "BV117411r7R1", not_found_answer, true},
        {"not JSON", "BV117411r7R1", "<html><body>502 Bad Gateway</body></html>", true},
        {"empty answer", "BV117411r7R1", "", true},
        {"no parts", "BV117411r7R1", R"({"code":0,"data":{"title":"空","videos":"0"}})", true},
    };
    for (const Case& c : cases) {
        site_.answer_with(view_path, single_part_answer());
        parse("BV117411r7R1");
        ASSERT_EQ(new_tips(), Texts{"视频解析完成"}) << c.name;
        ASSERT_EQ(page().selected_video_quality(), 80) << c.name;

        site_.answer_with(view_path, c.answer);
        // Requests are counted before the failing parse. Cases marked asks_site must add exactly
        // one lookup; the link without a video number must add none.
        const auto lookups = site_.requests_to(view_path).size();
        parse(c.input);
        EXPECT_EQ(new_tips(), Texts{"视频解析失败"}) << c.name;
        EXPECT_TRUE(kit_->button(parse_button).enabled()) << c.name;
        EXPECT_EQ(site_.requests_to(view_path).size(), lookups + (c.asks_site ? 1 : 0)) << c.name;
        // The chosen quality survives the failure even though the quality bar is emptied to zero
        // buttons.
        EXPECT_EQ(page().selected_video_quality(), 80) << c.name;
        // Nothing of the previous video stays on screen as if it answered this input.
        if (!c.asks_site) {
            // Only the case that sends no lookup must clear the id. The remaining fields below are
            // checked in every case.
            EXPECT_EQ(page().current_video_id(), "") << c.name;
        }
        EXPECT_EQ(page().current_first_cid(), "") << c.name;
        EXPECT_EQ(rows(), Texts{}) << c.name;
        EXPECT_EQ(page().video_title(), "") << c.name;
        EXPECT_EQ(kit_->edit_box("编辑框_视频解析_描述").text(), "") << c.name;
        EXPECT_EQ(page().cover_picture(), "") << c.name;
        EXPECT_EQ(counters(), cleared_counters) << c.name;
        EXPECT_EQ(kit_->toolbar(quality_bar).button_count(), 0) << c.name;
    }
}

// The cover request fails in two ways: an error page, and a body cut to half the picture's bytes.
// In both, the parse still completes and shows its title, but no cover is shown.
TEST_F(VideoParsePageTest, CoverThatFailsToLoadIsNotShown)
{
    const std::string cover_path = "/bfs/archive/ea0dd34bf41e23a68175680a00e3358cd249105f.jpg";
    const std::string picture = FakeVideoSite::picture();
    const std::pair<const char*, FaultyAnswer> cases[] = {{"404 page", FaultyAnswer::ErrorPage},
                                                          {"cut short", FaultyAnswer::CutShort}};
    site_.answer_with(view_path, single_part_answer());
    for (const auto& [name, fault] : cases) {
        site_.answer_faultily(cover_path, fault, picture.substr(0, picture.size() / 2));
        parse("BV117411r7R1");
        EXPECT_EQ(new_tips(), Texts{"视频解析完成"}) << name;
        EXPECT_EQ(page().video_title(), "当我给拜年祭的快板加了电音配乐…") << name;
        EXPECT_EQ(page().cover_picture(), "") << name;
    }
}

// While unfocused, the address box shows the hint in grey (0xC0C0C0). Focusing it empties the box
// and turns the text black; losing focus brings the grey hint back.
TEST_F(VideoParsePageTest, HintSwapsOnFocusAndEnterParsesOnceWhileTheButtonIsDisabled)
{
    main_window().navigate(1);
    main_window().video_site_tabs().show(1);
    // The window is activated first so the set_focus calls below can move keyboard focus.
    window_->activateWindow();
    auto* edit = widget<QLineEdit>(address_input);
    ASSERT_NE(edit, nullptr);
    const auto text_color = [edit] {
        edit->ensurePolished();
        return edit->palette().color(QPalette::Text);
    };
    EXPECT_EQ(kit_->edit_box(address_input).text(), "视频链接/AV号/BV号");

    kit_->control(address_input).set_focus();
    ASSERT_TRUE(wait_until([&] { return edit->hasFocus(); }, 3000));
    EXPECT_EQ(kit_->edit_box(address_input).text(), "");
    EXPECT_EQ(text_color(), QColor(Qt::black));
    kit_->button(parse_button).set_focus();
    ASSERT_TRUE(wait_until([&] { return !edit->hasFocus(); }, 3000));
    EXPECT_EQ(kit_->edit_box(address_input).text(), "视频链接/AV号/BV号");
    EXPECT_EQ(text_color(), QColor(0xC0, 0xC0, 0xC0));

    // Enter parses; the button is disabled while the lookup runs, and a second Enter meanwhile
    // is ignored.
    kit_->edit_box(address_input).set_text("BV117411r7R1");
    release_enter(address_input);
    // Right after the first Enter the button is already disabled. The second Enter lands while the
    // lookup runs and must not start another, so exactly one view request is recorded.
    EXPECT_FALSE(kit_->button(parse_button).enabled());
    release_enter(address_input);
    ASSERT_TRUE(wait_until([this] { return kit_->button(parse_button).enabled(); }, 20000));
    EXPECT_EQ(site_.requests_to(view_path).size(), 1u);
    EXPECT_EQ(new_tips(), Texts{"视频解析完成"});
    EXPECT_TRUE(kit_->button(parse_button).enabled());
    EXPECT_EQ(page().video_title(), "当我给拜年祭的快板加了电音配乐…");
}

} // namespace
