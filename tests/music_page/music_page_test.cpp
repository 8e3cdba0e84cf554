/*
 * Tests the music page in the headless main window against the fake music service. It checks the
 * exact POST body and headers each form sends, paging that appends rows, empty and non-JSON
 * answers, the hint and the Enter key, and that a running search blocks another. Each search runs
 * under one deadline. Downloads are checked for their tags and cover, and a local path or a local
 * redirect must never be played or saved.
 */
#include "music_page_fixture.h"
#include "support/raw_listener.h"
#include "support/test_picture.h"

#include <chrono>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

// One form to fill, and the exact URL-encoded body the service must receive for it.
struct FormCase
{
    const char* name;
    std::string input;
    int kind;   // item of the kind box
    int source; // item of the source box
    std::string body;
};

TEST_F(MusicPageTest, SearchesPostTheEncodedFormWithTheServiceHeaders)
{
    open();
    // Each kind is listed once: name, id and address.
    ASSERT_EQ(kit_->combo_box("组合框_音乐解析_解析类型").item_count(), 3);
    // Every input byte is percent-encoded, ASCII included: "abc" becomes %61%62%63. Source 0 sends
    // netease and source 3 sends kuwo. The address kind sends type "_" whatever source is picked.
    const std::vector<FormCase> cases = {
        {"name", "abc", 0, 0, "input=%61%62%63&filter=name&type=netease&page=1"},
        {"cjk title", "寻水", 1, 3, "input=%E5%AF%BB%E6%B0%B4&filter=id&type=kuwo&page=1"},
        {"address", "h/1", 2, 5, "input=%68%2F%31&filter=url&type=_&page=1"},
    };
    std::size_t sent = 0;
    for (const FormCase& form : cases) {
        type(form.input);
        kit_->combo_box("组合框_音乐解析_解析类型").set_current_index(form.kind);
        kit_->combo_box("组合框_音乐解析_解析接口").set_current_index(form.source);
        click(search_button);
        // Waiting for each form's own search count keeps one form's request from being read as
        // another's.
        ASSERT_TRUE(wait_searches(++sent)) << form.name;
        const RecordedRequest request = service_.searches().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/");
        EXPECT_EQ(request.body, form.body) << form.name;
        // A missing header yields "", so the comparison fails with a readable value.
        const auto header = [&](const char* name) {
            const auto found = request.headers.find(name);
            return found == request.headers.end() ? std::string() : found->second;
        };
        EXPECT_EQ(header("X-Requested-With"), "XMLHttpRequest");
        EXPECT_EQ(header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
        EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
    }
}

TEST_F(MusicPageTest, PageOneFillsTheListAndContinuingAppendsTheNextPage)
{
    open();
    // Only page 2's answer is set, so page 1 gets the service's default 10 rows.
    service_.set_answer(2, FakeMusicService::fixture("music_search.json"));
    type("寻水的鱼");
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    ASSERT_EQ(rows(), 10);
    EXPECT_EQ(cell(0, 1), "寻水的鱼");
    EXPECT_EQ(cell(0, 2), "杨尘");
    EXPECT_EQ(shown_color(0, 1), 0xFF000000u);
    // The record role of row 9 is 9, so each row points at its own track index.
    EXPECT_EQ(shown_list().index(9, 1).data(MusicResultsModel::record_role), 9);
    EXPECT_NE(tracks().track(0).address.find("/hosts/antiserver.kuwo.cn/anti.s"),
              std::string::npos);
    EXPECT_TRUE(shows_picture(0));
    save_screenshot(window(), "music_page_results");

    menu(0, 3); // 继续加载
    ASSERT_TRUE(wait_tip("第 2 页解析完毕"));
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(page().current_page(), 2);
    // "&page=2" is 7 characters, so this compares the tail of the last request body.
    EXPECT_EQ(service_.searches().back().body.substr(service_.searches().back().body.size() - 7),
              "&page=2");

    // Page 3 is empty: the failure tip, and the rows stay.
    menu(0, 3);
    // Continuing again asks for page 3, which fails with the tip while the 20 rows stay.
    ASSERT_TRUE(wait_tip("第 3 页解析失败"));
    EXPECT_EQ(rows(), 20);
}

TEST_F(MusicPageTest, AnEmptyFirstPageSaysSoAndANonJsonAnswerChangesNothing)
{
    open();
    type("abc");
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐解析完毕"));

    // A non-JSON answer shows no tip and keeps the 10 rows. The empty-result answer that follows
    // clears the list and shows the failure tip.
    service_.set_answer(1, "<html>not json</html>");
    click(search_button);
    ASSERT_TRUE(wait_searches(2));
    EXPECT_EQ(rows(), 10);
    EXPECT_TRUE(new_tips().empty());

    service_.set_answer(1, FakeMusicService::fixture("music_search_empty_result.json"));
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐解析失败"));
    EXPECT_EQ(rows(), 0);
}

TEST_F(MusicPageTest, TheHintStartsNothingSwapsWithFocusAndEnterSearches)
{
    open();
    // The hint is in the box at start, so clicking search sends nothing. Focusing the box clears
    // it, and moving focus away with the box empty restores it.
    EXPECT_EQ(input_text(), "音乐地址/音乐名称/音乐ID");
    click(search_button);
    focus(input_box);
    EXPECT_EQ(input_text(), "");
    focus(search_button);
    EXPECT_EQ(input_text(), "音乐地址/音乐名称/音乐ID");
    EXPECT_TRUE(service_.searches().empty());

    type("abc");
    // Enter in the input box starts a search just as the button does.
    QTest::keyClick(widget<QWidget>(input_box), Qt::Key_Return);
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    EXPECT_EQ(service_.searches().size(), 1u);
}

TEST_F(MusicPageTest, EnterWhileASearchRunsStartsNothing)
{
    open();
    // Held answers keep the first search running, so the Enter key arrives while it runs.
    service_.hold_answers();
    type("abc");
    click(search_button);
    ASSERT_TRUE(wait_until([&] { return service_.searches().size() == 1; }, 20000));
    QTest::keyClick(widget<QWidget>(input_box), Qt::Key_Return);
    service_.release_answers();
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    // Only one request reached the service, so the Enter pressed during the search started
    // nothing.
    EXPECT_EQ(service_.searches().size(), 1u);
}

TEST_F(MusicPageTest, AnUnreachableServiceShowsAFailureTip)
{
    // Port 1 on loopback is the same closed port the audio tests expect to fail, so the search
    // cannot connect.
    music_address_ = "http://127.0.0.1:1";
    open();
    type("abc");
    click(search_button);
    EXPECT_TRUE(wait_tip("无法连接到音乐解析服务"));
    EXPECT_EQ(rows(), 0);
}

// A search is one action with one deadline. Pictures that never come (asked for at once) hold it
// until the deadline, and the rows show; a service that takes the
// search and never answers ends it at the deadline with the tip that says it could not be
// reached.
TEST_F(MusicPageTest, ASearchEndsAtOneDeadlineWhateverItWaitsFor)
{
    // A Mute listener stands in for pictures that are requested but never arrive.
    RawListener pictures(RawListener::Behaviour::Mute);
    std::string results;
    // Builds three rows whose pic URLs point at the listener, ending in 1.jpg, 2.jpg and 3.jpg.
    for (const std::string n : {"1", "2", "3"}) {
        results += std::string(results.empty() ? "" : ",") + R"({"title":"歌)" + n +
                   R"(","author":"歌手","url":"","pic":")" + pictures.url() + n + R"(.jpg"})";
    }
    service_.set_answer(1, R"({"data":[)" + results + "]}");
    open();
    // A 500 ms limit keeps both deadline waits short.
    page().set_action_time_limit(std::chrono::milliseconds(500));
    type("abc");
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    EXPECT_EQ(rows(), 3);
    // All three pictures were requested even though none answered, and the rows had already shown.
    EXPECT_TRUE(wait_until([&] { return pictures.requests_read() == 3; }, 5000));

    // The second search is taken but never answered, so it ends at the deadline with the
    // unreachable tip.
    service_.hold_answers();
    click(search_button);
    ASSERT_TRUE(wait_tip("无法连接到音乐解析服务"));
    EXPECT_EQ(service_.searches().size(), 2u);
    EXPECT_EQ(rows(), 3) << "the rows of the last answer stay";
}

TEST_F(MusicPageTest, DownloadedPiecesCarryTheirTitleArtistAndCover)
{
    TestAudio audio;
    audio.make({"song.mp3", 1.0, 44100, 2});
    // Every download is served the generated 1 s MP3.
    service_.set_download_target(audio.url("song.mp3"));
    open();
    type("abc");
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐解析完毕"));

    // Two downloads asked for at once: the second does not cancel the first.
    menu(1, 1); // 下载此音乐
    menu(0, 1);
    // Saved as "author - title": the same title by two singers is two files.
    const std::string file = app_->paths().music_dir + "霈丹 - 寻水的鱼(live).mp3";
    const std::string other = app_->paths().music_dir + "杨尘 - 寻水的鱼.mp3";
    RowListView& downloads = kit_->row_list("列表框_下载列表");
    ASSERT_TRUE(wait_until(
        [&] {
            return std::filesystem::exists(file) && std::filesystem::exists(other) &&
                   downloads.row_count() == 0;
        },
        30000));
    TagLib::MPEG::File tagged(file.c_str());
    ASSERT_TRUE(tagged.isValid());
    TagLib::ID3v2::Tag* tag = tagged.ID3v2Tag();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->title().to8Bit(true), "寻水的鱼(live)");
    EXPECT_EQ(tag->artist().to8Bit(true), "霈丹");
    const auto pictures = tag->frameListMap()["APIC"];
    ASSERT_EQ(pictures.size(), 1u);
    const auto* cover = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(pictures.front());
    ASSERT_NE(cover, nullptr);
    // The embedded cover must match test_picture(90) byte for byte.
    EXPECT_EQ(std::string(cover->picture().data(), cover->picture().size()), test_picture(90));
}

// The service chooses each row's address: a local path is neither played nor downloaded, however
// playable the file it names.
TEST_F(MusicPageTest, ALocalPathFromTheServiceIsNeitherPlayedNorDownloaded)
{
    TestAudio audio;
    const std::string local = audio.make({"local.mp3", 2.0, 44100, 2});
    // The row's url is the path of a playable local MP3.
    service_.set_answer(1, R"({"data":[{"title":"本地","author":"某人","url":")" + local +
                               R"(","pic":""}]})");
    open();
    type("abc");
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    ASSERT_EQ(rows(), 1);
    ASSERT_EQ(tracks().track(0).address, local);

    double_click_row(0);
    ASSERT_TRUE(wait_tip("当前音乐解析失败"));
    EXPECT_EQ(player().channel(), 0u);
    // last_stream() staying 0 shows that the engine never created a stream for the local path.
    EXPECT_EQ(app_->audio_engine().last_stream(), 0u);

    menu(0, 1); // 下载此音乐
    ASSERT_TRUE(wait_tip("音乐任务创建失败"));
    EXPECT_EQ(kit_->row_list("列表框_下载列表").row_count(), 0);
    // The download is refused when the task is created, so no list row appears and nothing is
    // written to the music folder.
    EXPECT_TRUE(std::filesystem::is_empty(app_->paths().music_dir));
}

// A download address that redirects to a local file is not followed there.
TEST_F(MusicPageTest, ADownloadRedirectedToALocalFileIsRefused)
{
    TestAudio audio;
    // The download address redirects to a file URL of a real MP3. Creating the task fails, no list
    // row appears and the music folder stays empty.
    service_.set_download_target("file://" + audio.make({"local.mp3", 1.0, 44100, 2}));
    open();
    type("abc");
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐解析完毕"));

    menu(0, 1); // 下载此音乐
    ASSERT_TRUE(wait_tip("音乐任务创建失败"));
    EXPECT_EQ(kit_->row_list("列表框_下载列表").row_count(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(app_->paths().music_dir));
}

} // namespace
