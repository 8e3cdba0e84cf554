// The download list in the main window: video parts from the fake video site through the real
// engine library and ffmpeg into video_dir, music into music_dir, the history, and the faults.
#include "data/json_doc.h"
#include "data/text_helpers.h"
#include "download/download_engine.h"
#include "download/row_progress.h"
#include "download_history/history_files.h"
#include "download_list_fixture.h"
#include "services/menu_commands.h"
#include "support/fake_notification_service.h"
#include "support/fake_programs.h"
#include "support/scoped_environment.h"
#include "support/test_audio.h"
#include "support/test_paths.h"
#include "videosite/player_request.h"
#include "videosite/video_parse_page.h"
#include "xl/xl_records.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <regex>
#include <signal.h>

namespace {

// The Range headers a stream was asked with after a restart show it went on from the bytes on
// disk: every ranged request starts above 0. The engine learns a file's length from one request
// for the whole file, which it drops once the answer's headers are in.
void expect_went_on_from_its_bytes(const std::vector<std::string>& ranges, const std::string& what)
{
    // Requests with no Range header show up as empty strings. For example, {"", "bytes=65536-"}
    // passes, while {"bytes=0-"} fails the offset check and {""} alone fails the count check.
    const auto whole = std::count(ranges.begin(), ranges.end(), "");
    EXPECT_LE(whole, 1) << what;
    EXPECT_GT(static_cast<long>(ranges.size()), whole) << what;
    for (const std::string& range : ranges) {
        std::smatch offset;
        if (range.empty())
            continue;
        // The capture is the first byte asked for; ASSERT leaves the helper on a header that is
        // not in the form bytes=N-.
        ASSERT_TRUE(std::regex_search(range, offset, std::regex(R"(bytes=(\d+)-)")))
            << what << ": " << range;
        // An offset of 0 would mean the stream started over instead of going on.
        EXPECT_GT(std::stoll(offset[1]), 0) << what << ": " << range;
    }
}

std::string without_carriage_returns(std::string text)
{
    // Erase-remove idiom: drops every CR, so text that ffmpeg hands back with CR LF compares equal
    // to the page's text.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// IDs of a one-part and a ten-part video that the fake site serves.
constexpr const char* single_part_video = "BV117411r7R1";
constexpr const char* multipart_video = "BV17x411w7KC";
// Object names of the parts list and the quality toolbar, used to find these widgets through the
// kit and the window.
constexpr const char* parts_list = "列表框_视频解析";
constexpr const char* quality_bar = "工具条_视频品质";

// Items of pop-up menu 1.
constexpr int download_this = 4;
// Items of the same menu that download the checked parts and every part.
constexpr int download_checked = 5;
constexpr int download_all = 6;

// Adds to the fixture the steps on the video parse page that lead to rows on the download list.
class DownloadListPageTest : public DownloadListTest
{
protected:
    VideoParsePage& page() { return *app_->main_window()->video_parse_page(); }

    void parse(const std::string& video)
    {
        // The parse is taken as over once the parse button is enabled again, and then exactly one
        // tip, the finished one, must have appeared.
        page().parse_video(video);
        ASSERT_TRUE(
            wait_until([this] { return kit_->button("按钮_视频解析_解析").enabled(); }, 20000));
        ASSERT_EQ(new_tips(), Texts{"视频解析完成"});
    }

    // Clicks the quality button whose data is `quality`, as the user does.
    void choose_quality(const std::string& quality)
    {
        // Maps the quality code to the title of its button; title stays empty when no button
        // carries that data.
        std::string title;
        for (int button = 0; button < kit_->toolbar(quality_bar).button_count(); ++button) {
            if (kit_->toolbar(quality_bar).button_data(button) == quality)
                title = kit_->toolbar(quality_bar).button_title(button);
        }
        auto* bar = window_->findChild<QWidget*>(QString::fromUtf8(quality_bar));
        ASSERT_NE(bar, nullptr);
        // Clicks the visible button through the widget, so the page handles a real click; hidden
        // buttons with the same title are skipped.
        for (auto* button : bar->findChildren<QAbstractButton*>()) {
            if (button->text().toStdString() == title && !button->isHidden())
                button->click();
        }
    }

    // Runs a command of the parts list's menu and waits until the site has answered about every
    // part it asked for.
    void menu(int item)
    {
        // The request for streams runs in the background, so the menu command returns before the
        // rows exist in their final phase.
        app_->main_window()->menu_commands().run(PopupMenu::VideoParts, item);
        ASSERT_TRUE(wait_until([this] { return !page().asking_streams(); }, 20000));
    }

    // The folder and file title a part of the parsed video downloads to.
    std::string video_folder()
    {
        // The same path that record().folder holds, ending in a slash.
        return paths().video_dir + safe_file_name(page().video_title()) + "/";
    }
    std::string part_title(int row) { return safe_file_name(page().row_title(row)); }
};

} // namespace

TEST_F(DownloadListPageTest, AVideoPartIsDownloadedMergedRecordedAndListedAgainAfterARestart)
{
    Application& app = open();
    // open() has linked the engine library into the run directory, so the engine's initialisation
    // succeeds.
    EXPECT_EQ(new_tips(), Texts{"迅雷引擎初始成功"});
    parse(single_part_video);
    // Picks quality 64 as a user would; the assertion confirms that the page took it.
    choose_quality("64");
    ASSERT_EQ(page().selected_video_quality(), 64);
    kit_->row_list(parts_list).set_current_row(0);
    const std::string cid = page().row_cid(0);
    const std::string folder = video_folder();
    const std::string title = part_title(0);

    // Run against the row made current just above.
    menu(download_this);

    EXPECT_EQ(new_tips(), Texts{"解析任务创建完成"});
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 1), title);
    EXPECT_EQ(record(0).phase, DownloadPhase::StreamsRunning);
    EXPECT_EQ(record(0).folder, folder);
    // The source keeps the video, the part's cid, the chosen quality and the page's two other
    // stream choices, which are what a later call to the site would ask with.
    EXPECT_EQ(record(0).source, (VideoPartSource{single_part_video, cid, "64", "30280", "7"}));
    // Adding the first row starts the monitor timer.
    EXPECT_TRUE(monitor_running());
    ASSERT_TRUE(wait_until_list_empty());

    // The streams of the chosen qualities were fetched with the site's home page as referer and
    // the browser's user agent the client presents (the stream hosts refuse others).
    const StreamPair chosen =
        app.video_site().get_streams(single_part_video, cid, "64", "30280", "7");
    for (const std::string& url : {chosen.video_url, chosen.audio_url}) {
        // Only the path is matched, so the signed query string of the address does not matter.
        const auto requests =
            site_.requests_to(QUrl(QString::fromStdString(url)).path().toStdString());
        ASSERT_FALSE(requests.empty()) << url;
        for (const auto& request : requests) {
            EXPECT_EQ(request.headers.find("Referer")->second, site_.base_url() + "/");
            EXPECT_EQ(request.headers.find("User-Agent")->second, desktop_user_agent);
        }
    }
    // The part's chapters (as the chapter track MP4 players read) and the video's cover (as the
    // attached picture) ride along.
    EXPECT_EQ(stream_kinds(folder + title + ".mp4"), "video,audio,data,video");
    // Nothing else was downloading into the video's folder, so its temp/ folder goes too.
    EXPECT_FALSE(exists(folder + "temp"));

    // A new HistoryStore reads the file on disk, not the window's copy.
    const auto stored = stored_history();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, title);
    // Type 3 marks a video part; music is stored as 4 in the test below.
    EXPECT_EQ(stored[0].type, 3);
    EXPECT_EQ(stored[0].path, folder);
    EXPECT_EQ(stored[0].extension, ".mp4");
    // The size of the merged file, not of its video stream alone.
    EXPECT_EQ(stored[0].size, DownloadEngine::format_size(static_cast<std::int64_t>(
                                  std::filesystem::file_size(folder + title + ".mp4"))));
    // Date format is YYYY/MM/DD HH:MM:SS.
    EXPECT_TRUE(
        std::regex_match(stored[0].date, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})")))
        << stored[0].date;
    EXPECT_EQ(history_rows(), Texts{title});
    // The first tick that finds the list empty stops the monitor.
    EXPECT_TRUE(wait_until([this] { return !monitor_running(); }, 3000));

    // Opens the window again by hand rather than with restart(). This skips restart()'s wait on
    // the task file and its engine uninit, keeps the library link in place, and afterwards only
    // the history list is read.
    app_.reset();
    kit_.reset();
    kit_ = std::make_unique<QtUiKit>(program_window_forms());
    open_main_window({}, {});
    // The recorded history is read on a worker and listed when the window gets it.
    EXPECT_TRUE(wait_until([this] { return !history_rows().empty(); }, 5000));
    EXPECT_EQ(history_rows(), Texts{title});
}

// Signed out, the site offers no subtitles and the page says why. Signed in, the subtitles chosen
// on the page are written beside the video as SRT and go into it with their languages, with the
// part's chapters, the cover as attached picture and the video's tags.
TEST_F(DownloadListPageTest, ChosenSubtitlesChaptersCoverAndTagsGoIntoTheFile)
{
    Application& app = open();
    new_tips();
    ToolbarView& subtitles = kit_->toolbar("工具条_字幕语言");
    parse(single_part_video);
    // Signed out, the subtitle bar holds a single disabled button that carries the hint.
    ASSERT_EQ(subtitles.button_count(), 1);
    EXPECT_EQ(subtitles.button_title(0), "登录后可选字幕");
    EXPECT_FALSE(subtitles.button_enabled(0));

    // With the fake site's cookies the account counts as signed in, and the second parse offers
    // three subtitle languages.
    app.site_account().cookies = fake_site_cookies;
    parse(single_part_video);
    std::vector<std::string> offered;
    for (int button = 0; button < subtitles.button_count(); ++button)
        offered.push_back(subtitles.button_title(button));
    EXPECT_EQ(offered, (Texts{"中文（中国）", "English", "中文（自动生成）（AI）"}));
    auto* bar = window_->findChild<QWidget*>(QString::fromUtf8("工具条_字幕语言"));
    ASSERT_NE(bar, nullptr);
    // Every button except English is clicked, which chooses the zh-CN and ai-zh tracks that the
    // next check expects.
    for (auto* button : bar->findChildren<QAbstractButton*>()) {
        if (button->text() != "English")
            button->click();
    }
    EXPECT_EQ(page().chosen_subtitles(), (Texts{"zh-CN", "ai-zh"}));
    kit_->row_list(parts_list).set_current_row(0);
    const std::string folder = video_folder();
    const std::string title = part_title(0);
    menu(download_this);
    ASSERT_TRUE(wait_until_list_empty());

    // Standard SRT: a numbered cue, then a time range with comma-separated milliseconds, then the
    // text and a blank line.
    EXPECT_EQ(read_file(folder + title + ".zh-CN.srt"),
              "1\n00:00:00,000 --> 00:00:00,960\n大家好\n\n"
              "2\n00:00:01,000 --> 00:00:01,900\n欢迎收看\n\n");
    EXPECT_TRUE(exists(folder + title + ".ai-zh.srt"));
    // Files are named after the language code, and the unchosen English track (en-US) writes
    // nothing.
    EXPECT_FALSE(exists(folder + title + ".en-US.srt"));
    EXPECT_FALSE(exists(folder + "temp"));

    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_streams", "-show_chapters", "-show_format", "-of",
                            "json", QString::fromStdString(folder + title + ".mp4")});
    ASSERT_TRUE(probe.waitForFinished(20000));
    JsonDoc probed;
    ASSERT_TRUE(probed.parse(probe.readAllStandardOutput().toStdString()));
    Texts extra_streams;
    // Keeps only subtitle streams (codec and language) and attached pictures ("cover"); the main
    // video and audio streams are skipped.
    for (int i = 0; i < probed.count("streams"); ++i) {
        const std::string stream = "streams[" + std::to_string(i) + "]";
        if (probed.get_text(stream + ".codec_type") == "subtitle")
            extra_streams.push_back(probed.get_text(stream + ".codec_name") + " " +
                                    probed.get_text(stream + ".tags.language"));
        else if (probed.get_int(stream + ".disposition.attached_pic") == 1)
            extra_streams.push_back("cover");
    }
    // mov_text is MP4's text subtitle codec, and both chosen Chinese tracks carry the language
    // chi.
    EXPECT_EQ(extra_streams, (Texts{"mov_text chi", "mov_text chi", "cover"}));
    ASSERT_EQ(probed.count("chapters"), 2);
    // A title with =, ;, #, a backslash and quotes survives the trip into the file unchanged.
    EXPECT_EQ(probed.get_text("chapters[0].tags.title"), "开场=1; #2 \\ \"片头\"");
    EXPECT_EQ(probed.get_text("chapters[1].tags.title"), "正片");
    // The second chapter starts where the first ends, at 1 second.
    EXPECT_EQ(probed.get_text("chapters[1].start_time"), "1.000000");
    // The comment tag holds the video's page address on the fake site.
    const std::pair<const char*, std::string> tags[] = {
        {"title", "当我给拜年祭的快板加了电音配乐…"},
        {"artist", "陈楒潼桶桶桶"},
        {"description", without_carriage_returns(page().video_info().desc)},
        {"date", "2020-01-30"},
        {"comment", site_.base_url() + "/video/" + single_part_video}};
    // ffmpeg reads the description's line breaks back as CR LF pairs.
    for (const auto& [key, value] : tags)
        EXPECT_EQ(without_carriage_returns(probed.get_text(std::string("format.tags.") + key)),
                  value)
            << key;
}

TEST_F(DownloadListTest, MusicGoesIntoTheMusicFolderUnderANameThatCannotLeaveIt)
{
    open();
    new_tips();
    const std::string song = FakeVideoSite::audio_stream();
    const std::string url = streams_.serve("/song", song);

    // The title tries to climb two folders up; in the checks below its slashes and its leading dot
    // come out as underscores, so ../../ becomes _._.._.
    list().add_download_row(DownloadKind::Music, url, "", paths().music_dir,
                            FakeVideoSite::picture(), "../../夜曲", "");

    EXPECT_EQ(new_tips(), Texts{"音乐任务创建成功"});
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(record(0).phase, DownloadPhase::MusicRunning);
    // Before the first tick, the detail cell shows the creation text for a music task.
    EXPECT_EQ(cell(0, 6), "任务详情：音乐下载任务");
    ASSERT_TRUE(wait_until_list_empty());

    EXPECT_EQ(read_file(paths().music_dir + "_._.._夜曲.mp3"), song);
    // Nothing lands in the run directory, which is where the climbing title could have reached.
    EXPECT_FALSE(exists((run_.path() / "夜曲.mp3").string()));
    const auto stored = stored_history();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "_._.._夜曲");
    EXPECT_EQ(stored[0].type, 4);
    EXPECT_EQ(stored[0].extension, ".mp3");
    EXPECT_EQ(stored[0].path, paths().music_dir);
    // The cover picture passed when the row was added is kept in the history.
    EXPECT_EQ(stored[0].picture, FakeVideoSite::picture());
    EXPECT_EQ(stored[0].size, DownloadEngine::format_size(static_cast<std::int64_t>(song.size())));
    EXPECT_EQ(history_rows(), Texts{"_._.._夜曲"});
}

TEST_F(DownloadListPageTest, AVideoPartWhoseAddressesExpiredAsksTheSiteOnceForFreshOnes)
{
    open();
    new_tips();
    parse(single_part_video);
    const std::string cid = page().row_cid(0);
    struct Case
    {
        const char* title;
        VideoPartSource source;
        bool completes;
    };
    // The first case uses the real cid, so the site has fresh addresses; the second uses a cid the
    // fake site has no streams for.
    const Case cases[] = {
        {"新地址", {single_part_video, cid, "64", "30280", "7"}, true},
        {"不再有", {single_part_video, "1", "64", "30280", "7"}, false},
    };
    const std::string folder = paths().video_dir + "过期/";
    for (const Case& c : cases) {
        // Counts the earlier calls, so each case checks that it asked exactly once more.
        const std::size_t asked = site_.requests_to("/x/player/wbi/playurl").size();
        // Both addresses are missing on the stream server, so the first fetch fails at once and
        // forces the refresh.
        list().add_video_part(c.source, streams_.missing("/expired_video"),
                              streams_.missing("/expired_audio"), folder, "", c.title);
        if (c.completes) {
            ASSERT_TRUE(wait_until_list_empty()) << c.title << ": " << cell(0, 6);
            EXPECT_EQ(stream_kinds(folder + c.title + ".mp4"), "video,audio");
        } else {
            ASSERT_TRUE(
                wait_until([this] { return record(0).phase == DownloadPhase::Failed; }, 20000))
                << c.title << ": " << cell(0, 6);
            EXPECT_EQ(cell(0, 6), "视频地址已失效");
            EXPECT_EQ(cell(0, 3), "失败");
            // Cell 7 deletes the row, so the next case finds an empty list and record(0) is its
            // own row.
            click_row_button(0, 7);
            ASSERT_TRUE(wait_until_list_empty(3000));
        }
        // Exactly one call per case, whether or not the fresh addresses led anywhere.
        EXPECT_EQ(site_.requests_to("/x/player/wbi/playurl").size(), asked + 1) << c.title;
    }
}

// The part's streams on the site are no longer the files whose bytes the last run kept: the fresh
// addresses answer with other lengths. The row says so instead of the engine's reason, keeps the
// bytes until it is deleted, and the site is asked only the once.
TEST_F(DownloadListPageTest, APartWhoseStreamsChangedSizeOnTheSiteFailsWithItsOwnReason)
{
    open();
    new_tips();
    parse(single_part_video);
    const VideoPartSource source{single_part_video, page().row_cid(0), "64", "30280", "7"};
    // 256 KiB of padding makes the old streams longer than the ones the site will name after the
    // restart.
    const std::string longer(256 * 1024, '\x5a');
    const std::string folder = paths().video_dir + "变了/";
    list().add_video_part(source,
                          streams_.serve("/old_video", FakeVideoSite::video_stream() + longer,
                                         Fault::HeldAfterAQuarter),
                          streams_.serve("/old_audio", FakeVideoSite::audio_stream() + longer,
                                         Fault::HeldAfterAQuarter),
                          folder, "", "变了");
    // The partial video stream lies in temp/ under the part's cid, with .mp4 as its extension.
    const std::string video = folder + "temp/" + source.cid + ".mp4";
    // Waits until each engine task holds at least a quarter of the padding (65536 bytes) and the
    // control file exists, so the next run has a partial it can resume.
    ASSERT_TRUE(wait_until(
        [&] {
            const DownloadRecord row = record(0);
            for (int handle : {row.first_handle, row.second_handle}) {
                if (app_->download_engine().query_task(handle).done_bytes <
                    static_cast<std::int64_t>(longer.size() / 4))
                    return false;
            }
            return exists(video + ".aria2");
        },
        20000))
        << cell(0, 6);

    // Counted after the first run's call, so only the restored row's call is left to count.
    const std::size_t asked = site_.requests_to("/x/player/wbi/playurl").size();
    restart();
    // The bytes on disk after the restart; the failure must leave them as a prefix of the file.
    const std::string kept = read_file(video).value_or("");
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(wait_until(
        [this] { return rows() == 1 && record(0).phase == DownloadPhase::Failed; }, 30000))
        << (rows() > 0 ? cell(0, 6) : "no row");
    EXPECT_EQ(cell(0, 6), "视频流已变化，请重新下载");
    EXPECT_EQ(cell(0, 3), "失败");
    EXPECT_EQ(site_.requests_to("/x/player/wbi/playurl").size(), asked + 1);
    // Failing did not truncate or overwrite the kept bytes.
    EXPECT_EQ(read_file(video).value_or("").substr(0, kept.size()), kept);
    click_row_button(0, 7);
    ASSERT_TRUE(wait_until_list_empty(3000));
    // Deleting the row takes the temp/ folder with it.
    EXPECT_FALSE(exists(folder + "temp"));
}

// With one download at a time, a restored video part that waits in the queue asks the site for
// fresh addresses when it starts (its turn comes, or the user starts it), not with the restore.
TEST_F(DownloadListPageTest, ARestoredPartWaitingInTheQueueAsksForFreshAddressesWhenItStarts)
{
    open();
    new_tips();
    parse(single_part_video);
    const VideoPartSource source{single_part_video, page().row_cid(0), "64", "30280", "7"};
    // One running download at a time.
    list().set_limits(1, 0);
    const std::string folders[] = {paths().video_dir + "一/", paths().video_dir + "二/",
                                   paths().video_dir + "三/"};
    // The same part is added three times, each into its own folder.
    for (int row = 0; row < 3; ++row) {
        const std::string n = std::to_string(row);
        list().add_video_part(source,
                              streams_.serve("/held_video" + n, FakeVideoSite::video_stream(),
                                             Fault::HeldAfterAQuarter),
                              streams_.serve("/held_audio" + n, FakeVideoSite::audio_stream(),
                                             Fault::HeldAfterAQuarter),
                              folders[row], "", "排队");
    }
    // Written so that the next run starts with the one-at-a-time limit.
    write_file(paths().config_dir + "Settings.ini", "[Download]\nMaxRunning=1\n");
    const std::string playurl = "/x/player/wbi/playurl";
    const std::size_t asked = site_.requests_to(playurl).size();
    // The site holds its stream answers until released, so the test can count the calls while no
    // row gets its addresses.
    site_.hold_stream_answers();

    restart();
    // After the restart only the row at the head of the queue has asked.
    ASSERT_TRUE(wait_until([this] { return site_.stream_answers_held() == 1; }, 20000));
    // Two monitor ticks give the waiting rows the chance to ask early; the count must stay at one.
    let_the_monitor_tick();
    let_the_monitor_tick();
    EXPECT_EQ(site_.requests_to(playurl).size(), asked + 1);
    EXPECT_EQ(cell(1, 3), "排队中");
    EXPECT_EQ(cell(2, 3), "排队中");
    // Started by the user ahead of the queue, the second asks at once; the third waits its turn.
    click_row_button(1, 9);
    ASSERT_TRUE(wait_until([this] { return site_.stream_answers_held() == 2; }, 20000));
    let_the_monitor_tick();
    EXPECT_EQ(site_.requests_to(playurl).size(), asked + 2);

    // Releases the two held answers and the third still to come, so every row can finish.
    site_.pass_stream_answers(3);
    ASSERT_TRUE(wait_until_list_empty(30000)) << (rows() > 0 ? cell(0, 6) : "");
    // One call per row in all, across the queue and the user's start.
    EXPECT_EQ(site_.requests_to(playurl).size(), asked + 3);
    for (const std::string& folder : folders)
        EXPECT_EQ(stream_kinds(folder + "排队.mp4"), "video,audio") << folder;
}

// The site's stream answer with every stream address (backups too) leading to `server`, which
// serves the part's streams there, padded so that a quarter holds several blocks.
std::string stream_answer_served_by(StreamServer& server, Fault fault)
{
    // Every stream host of the fixture answer (https, the fixture's host names, an optional port)
    // is rewritten to the given server's base URL.
    const std::string answer = std::regex_replace(
        read_file(fixture_path("playurl_dash.json")).value_or(""),
        std::regex(R"(https://[a-z0-9.-]+\.bilivideo\.(?:com|cn)(?::\d+)?)"), server.base_url());
    JsonDoc playurl;
    playurl.parse(answer);
    // 256 KiB of padding makes a quarter of each stream 64 KiB, which is several of the engine's
    // 16 KiB blocks.
    const std::string padding(256 * 1024, '\0');
    for (const auto& [kind, bytes] :
         {std::pair{std::string("data.dash.video"), FakeVideoSite::video_stream() + padding},
          std::pair{std::string("data.dash.audio"), FakeVideoSite::audio_stream() + padding}}) {
        // For each listed stream, the main address and all of its backups are served.
        for (int i = 0; i < playurl.count(kind); ++i) {
            const std::string stream = kind + "[" + std::to_string(i) + "].";
            std::vector<std::string> urls{playurl.get_text(stream + "baseUrl")};
            for (int j = 0; j < playurl.count(stream + "backupUrl"); ++j)
                urls.push_back(playurl.get_text(stream + "backupUrl[" + std::to_string(j) + "]"));
            for (const std::string& url : urls) {
                // Strips the base URL and the query, so the server answers the path whatever
                // signature the address carries.
                const std::string path = url.substr(server.base_url().size());
                server.serve(path.substr(0, path.find('?')), bytes, fault);
            }
        }
    }
    // The answer goes back with its query strings, as the site would send it.
    return answer;
}

// Signed addresses expire while a part waits paused. Left paused at start, a restored part asks
// the site nothing until the user resumes it; its refused addresses then get fresh ones, and
// after another pause long enough for those to expire too, the next resume refreshes again.
TEST_F(DownloadListPageTest, APausedPartRefreshesItsExpiredAddressesAtEachResume)
{
    open();
    new_tips();
    parse(single_part_video);
    const VideoPartSource source{single_part_video, page().row_cid(0), "64", "30280", "7"};
    // Three hosts, one per set of addresses: the last run's, the first and the second fresh ones.
    StreamServer hosts[3];
    const std::string padding(256 * 1024, '\0');
    const std::string folder = paths().video_dir + "暂停过期/";
    list().add_video_part(
        source,
        hosts[0].serve("/video", FakeVideoSite::video_stream() + padding, Fault::HeldAfterAQuarter),
        hosts[0].serve("/audio", FakeVideoSite::audio_stream() + padding, Fault::HeldAfterAQuarter),
        folder, "", "暂停过期");
    // True once both of the row's engine tasks have a quarter of the padding on disk.
    const auto a_quarter_is_on_disk = [&] {
        const DownloadRecord row = record(0);
        for (int handle : {row.first_handle, row.second_handle}) {
            if (app_->download_engine().query_task(handle).done_bytes <
                static_cast<std::int64_t>(padding.size() / 4))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(wait_until(a_quarter_is_on_disk, 20000)) << cell(0, 6);
    // ResumeAtStart=0 makes the restored row start paused.
    write_file(paths().config_dir + "Settings.ini", "[Download]\nResumeAtStart=0\n");
    const std::string playurl = "/x/player/wbi/playurl";
    const std::size_t asked = site_.requests_to(playurl).size();

    // Between the runs, the old host starts refusing everything, as an expired signature would.
    restart([&] { hosts[0].refuse_all(); });
    // A checked cell 9 means the row is paused and its button offers to resume.
    ASSERT_TRUE(wait_until([this] { return rows() == 1 && button_checked(0, 9); }, 5000));
    let_the_monitor_tick();
    let_the_monitor_tick();
    // Paused, the row asks the site nothing, even over two ticks.
    EXPECT_EQ(site_.requests_to(playurl).size(), asked);

    // The next stream answer names addresses on hosts[1], which hold after a quarter.
    site_.answer_with(playurl, stream_answer_served_by(hosts[1], Fault::HeldAfterAQuarter));
    click_row_button(0, 9);
    // On the first fresh addresses the streams run, held after the bytes they had.
    const auto both_streams_download = [&] {
        const DownloadRecord row = record(0);
        for (int handle : {row.first_handle, row.second_handle}) {
            // Both streams must be downloading again on the fresh addresses before they are paused
            // a second time.
            if (app_->download_engine().query_task(handle).state != xl::state_downloading)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(wait_until(
        [&] { return site_.requests_to(playurl).size() == asked + 1 && both_streams_download(); },
        20000))
        << cell(0, 6);
    // Pauses again; the checked button confirms that the pause took.
    click_row_button(0, 9);
    ASSERT_TRUE(wait_until([this] { return button_checked(0, 9); }, 5000)) << cell(0, 6);

    // The first fresh addresses now fail too, and the second refresh names hosts[2], which serves
    // everything.
    hosts[1].refuse_all();
    site_.answer_with(playurl, stream_answer_served_by(hosts[2], Fault::None));
    click_row_button(0, 9);
    ASSERT_TRUE(wait_until_list_empty(30000)) << (rows() > 0 ? cell(0, 6) : "");
    // One refresh for each resume, so two calls in all.
    EXPECT_EQ(site_.requests_to(playurl).size(), asked + 2);
    EXPECT_EQ(stream_kinds(folder + "暂停过期.mp4"), "video,audio");
}

// A part's streams come with backup addresses: a first address that never answers or refuses
// gives way to them without asking the site again; only when every address fails are fresh ones
// asked for, once.
TEST_F(DownloadListPageTest, AStreamGoesOnFromItsBackupsAndAsksForFreshAddressesOnlyWhenAllFail)
{
    open();
    new_tips();
    parse(single_part_video);
    struct Case
    {
        const char* what;
        DeadStreams dead;
        bool completes;
    };
    // A refused or silent first address is covered by the backups, while all refused needs the one
    // refresh and then fails.
    const Case cases[] = {
        {"first address refused", DeadStreams::FirstRefused, true},
        {"every address refused", DeadStreams::AllRefused, false},
        {"first address silent", DeadStreams::FirstSilent, true},
    };
    kit_->row_list(parts_list).set_current_row(0);
    for (const Case& c : cases) {
        // A failed row of the case before stays until it is deleted.
        if (rows() > 0) {
            click_row_button(0, 7);
            ASSERT_TRUE(wait_until_list_empty(3000));
        }
        site_.break_stream_addresses(c.dead);
        // Marks where this case's requests begin in the site's log.
        const std::size_t dead_asked = site_.requests().size();
        const std::size_t asked = site_.requests_to("/x/player/wbi/playurl").size();
        menu(download_this);
        const std::string merged = video_folder() + part_title(0) + ".mp4";
        if (c.completes) {
            ASSERT_TRUE(wait_until_list_empty(60000)) << c.what << ": " << cell(0, 6);
            EXPECT_EQ(stream_kinds(merged), "video,audio,data,video") << c.what;
            // One call for the first addresses only; the backups spared the refresh.
            EXPECT_EQ(site_.requests_to("/x/player/wbi/playurl").size(), asked + 1) << c.what;
            // Removed so the next case is not refused as an existing file.
            std::filesystem::remove(merged);
        } else {
            // With every address refused, one refresh and then a failure.
            ASSERT_TRUE(wait_until(
                [this] { return rows() == 1 && record(0).phase == DownloadPhase::StreamFailed; },
                30000))
                << c.what << ": " << (rows() > 0 ? cell(0, 6) : "");
            EXPECT_EQ(cell(0, 6), "视频任务：服务器拒绝请求") << c.what;
            // The first call plus one refresh.
            EXPECT_EQ(site_.requests_to("/x/player/wbi/playurl").size(), asked + 2) << c.what;
        }
        const std::vector<SiteRequest> all = site_.requests();
        // Looks only at requests made since the mark, for any path under the broken first address.
        const bool first_tried =
            std::any_of(all.begin() + static_cast<std::ptrdiff_t>(dead_asked), all.end(),
                        [](const SiteRequest& request) {
                            return request.path.starts_with("/dead/upgcxcode/");
                        });
        EXPECT_TRUE(first_tried) << c.what;
    }
}

TEST_F(DownloadListPageTest, ExistingFilesAndRowsAreRefused)
{
    open();
    new_tips();
    parse(single_part_video);
    kit_->row_list(parts_list).set_current_row(0);
    const std::string merged_file = video_folder() + part_title(0) + ".mp4";
    const std::string music_file = paths().music_dir + "歌.mp3";
    const std::string song_url = streams_.serve("/song", FakeVideoSite::audio_stream());

    struct Case
    {
        const char* name;
        std::string existing_file;
        std::function<void()> request;
        Texts tips;
        int rows;
    };
    // Each case has a file to put in place, the request to make, the tips expected and the rows
    // expected to remain.
    const Case cases[] = {
        {"merged video exists", merged_file, [this] { menu(download_this); }, {"文件已经存在"}, 0},
        {"music exists",
         music_file,
         [&] {
             list().add_download_row(DownloadKind::Music, song_url, "", paths().music_dir, "", "歌",
                                     "");
         },
         {"文件已经存在"},
         0},
        {"same part twice",
         "",
         [this] {
             menu(download_this);
             menu(download_this);
         },
         {"解析任务创建完成", "任务已经存在"},
         1},
    };
    // The file holds "kept" before the request; afterwards it must still hold that and is then
    // removed.
    for (const Case& c : cases) {
        if (!c.existing_file.empty()) {
            std::filesystem::create_directories(
                std::filesystem::path(c.existing_file).parent_path());
            write_file(c.existing_file, "kept");
        }
        // In the third case the first request is accepted and the second is refused as a
        // duplicate, leaving one row that is still running.
        c.request();
        EXPECT_EQ(new_tips(), c.tips) << c.name;
        EXPECT_EQ(rows(), c.rows) << c.name;
        if (!c.existing_file.empty()) {
            EXPECT_EQ(read_file(c.existing_file), "kept") << c.name;
            std::filesystem::remove(c.existing_file);
        }
    }
    // The accepted part finishes before the site goes away.
    EXPECT_TRUE(wait_until_list_empty());
}

TEST_F(DownloadListPageTest, DownloadCheckedAndDownloadAllTakeThePartsInListOrder)
{
    open();
    new_tips();
    parse(multipart_video);
    ASSERT_EQ(kit_->row_list(parts_list).row_count(), 10);
    // With nothing checked there is a tip and no row.
    menu(download_checked);
    EXPECT_EQ(new_tips(), Texts{"没有选中要下载的视频"});
    EXPECT_EQ(rows(), 0);

    // Checked out of order, 3 then 1, yet the rows come in list order: part 1, then part 3.
    kit_->column_list(parts_list).set_row_checked(3, true);
    kit_->column_list(parts_list).set_row_checked(1, true);
    menu(download_checked);
    EXPECT_EQ(new_tips(), Texts{"解析任务创建完成"});
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, 1), part_title(1));
    EXPECT_EQ(cell(1, 1), part_title(3));
    // A video part's stem is its cid.
    EXPECT_EQ(record(0).stem, page().row_cid(1));

    // The two parts already listed are refused, so eight rows are added; one tip says so.
    menu(download_all);
    // Ten parts less the two already listed leaves eight rows, and one tip counts both.
    EXPECT_EQ(new_tips(), Texts{"已创建8个任务，2个已经存在"});
    ASSERT_EQ(rows(), 10);
    Texts listed;
    for (int row = 2; row < 10; ++row)
        listed.push_back(cell(row, 1));
    Texts expected;
    // The parts not yet listed, in their list order.
    for (int part : {0, 2, 4, 5, 6, 7, 8, 9})
        expected.push_back(part_title(part));
    EXPECT_EQ(listed, expected);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(record(row).folder, video_folder()) << row;

    ASSERT_TRUE(wait_until_list_empty(40000));
    Texts recorded = history_rows();
    std::sort(recorded.begin(), recorded.end());
    Texts all_parts;
    for (int part = 0; part < 10; ++part)
        all_parts.push_back(part_title(part));
    std::sort(all_parts.begin(), all_parts.end());
    // Order may differ, since rows finish as they finish, so both lists are sorted.
    EXPECT_EQ(recorded, all_parts);

    // Every merged file is there now.
    menu(download_all);
    // With every merged file present, one tip and no row.
    EXPECT_EQ(new_tips(), Texts{"文件已经存在"});
    EXPECT_EQ(rows(), 0);
}

TEST_F(DownloadListTest, AConnectionDroppedHalfwayIsResumedAndTheMergedFileIsWhole)
{
    open();
    const std::string video =
        streams_.serve("/video", FakeVideoSite::video_stream(), Fault::FirstCutHalfway);
    const std::string audio =
        streams_.serve("/audio", FakeVideoSite::audio_stream(), Fault::FirstCutHalfway);
    const std::string folder = paths().video_dir + "断线/";

    list().add_download_row(DownloadKind::Video, video, audio, folder, "", "第一集", "777");
    ASSERT_TRUE(wait_until_list_empty());

    // At least two requests for each stream: the one cut halfway and the one that goes on.
    EXPECT_GE(streams_.ranges("/video").size(), 2u);
    EXPECT_GE(streams_.ranges("/audio").size(), 2u);
    EXPECT_EQ(stream_kinds(folder + "第一集.mp4"), "video,audio");
    // Checks that the merged file plays for more than 1.9 seconds.
    EXPECT_GT(duration_seconds(folder + "第一集.mp4"), 1.9);
    EXPECT_EQ(history_rows(), Texts{"第一集"});
}

// A title longer than a file name holds (300 CJK characters, 900 bytes) for both the video's
// folder and the part: the streams download and merge under names cut to fit, and the row
// shows the whole title.
TEST_F(DownloadListTest, ATitleLongerThanAFileNameDownloadsAndMerges)
{
    open();
    std::string title;
    // 300 copies of one CJK character, each 3 bytes in UTF-8: 900 bytes.
    for (int character = 0; character < 300; ++character)
        title += "长";
    const std::string video = streams_.serve("/video", FakeVideoSite::video_stream());
    const std::string audio = streams_.serve("/audio", FakeVideoSite::audio_stream());
    // The folder name is built with title_folder_name, which the program uses too.
    const std::string folder = paths().video_dir + title_folder_name(title) + "/";

    list().add_download_row(DownloadKind::Video, video, audio, folder, "", title, "782");
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 1), title);
    ASSERT_TRUE(wait_until_list_empty());

    // The file name is the first longest_segment_name bytes of the title.
    const std::string name = title.substr(0, longest_segment_name);
    EXPECT_EQ(stream_kinds(folder + name + ".mp4"), "video,audio");
    EXPECT_FALSE(exists(folder + "temp"));
    // The history takes the cut name, while the row's title cell shows the whole.
    EXPECT_EQ(history_rows(), Texts{name});
}

TEST_F(DownloadListTest, AFailedStreamShowsTheEnginesReasonKeepsItsFilesAndCanBeDeleted)
{
    Application& app = open();
    const std::string video = streams_.serve("/video", FakeVideoSite::video_stream());
    const std::string audio = streams_.serve("/audio", FakeVideoSite::audio_stream());
    const std::string cut_audio =
        streams_.serve("/cut_audio", FakeVideoSite::audio_stream(), Fault::EveryCutHalfway);
    const std::string folder = paths().video_dir + "失败/";
    const std::string temp = folder + "temp/";
    struct Case
    {
        const char* name;
        DownloadKind kind;
        std::string first_url;
        std::string second_url;
        // The stream that fails: its row label and handle.
        std::string label;
        // Member pointer that picks the failing stream's handle out of the record.
        int DownloadRecord::*failing;
        // The file of the other stream, which completes and stays while the row shows the failure.
        std::string kept;
    };
    // Stems are given out in order from 41, so the file kept in temp/ is named after its case's
    // stem: .mp4 for video, .mp3 for audio.
    const Case cases[] = {
        {"video not found", DownloadKind::Video, streams_.missing("/no_video"), audio, "视频任务",
         &DownloadRecord::first_handle, temp + "41.mp3"},
        {"audio not found", DownloadKind::Video, video, streams_.missing("/no_audio"), "音频任务",
         &DownloadRecord::second_handle, temp + "42.mp4"},
        {"audio always cut short", DownloadKind::Video, video, cut_audio, "音频任务",
         &DownloadRecord::second_handle, temp + "43.mp4"},
        {"music not found", DownloadKind::Music, streams_.missing("/no_song"), "", "音乐任务",
         &DownloadRecord::first_handle, ""},
    };
    int stem = 41;
    for (const Case& c : cases) {
        const std::string name = "失败" + std::to_string(stem);
        list().add_download_row(c.kind, c.first_url, c.second_url,
                                c.kind == DownloadKind::Music ? paths().music_dir : folder, "",
                                name, std::to_string(stem++));
        ASSERT_EQ(rows(), 1) << c.name;
        const DownloadPhase phase = record(0).phase;
        // Read before the wait, since the failing handle is the engine task to be queried
        // afterwards.
        const int failing = record(0).*c.failing;
        // Waits for the error status in cell 3.
        ASSERT_TRUE(wait_until([this] { return cell(0, 3) == "错误"; }, 30000))
            << c.name << ": " << cell(0, 3) << " " << cell(0, 6);
        const TaskStatus status = app.download_engine().query_task(failing);
        // The failing engine task must report state 1.
        EXPECT_EQ(status.state, 1) << c.name;
        // The detail text is the stream's label, a full-width colon and the engine's fail_text for
        // that task.
        EXPECT_EQ(cell(0, 6), c.label + "：" + DownloadEngine::fail_text(status)) << c.name;
        // A checked cell 9 here offers a retry.
        EXPECT_TRUE(button_checked(0, 9)) << c.name << ": the button offers to retry";
        // The row's phase and bars say failed, whatever bytes the other stream brought.
        EXPECT_EQ(record(0).phase, DownloadPhase::StreamFailed) << c.name;
        EXPECT_EQ(bars(0), (std::vector<int>{0, 0})) << c.name;
        if (!c.kept.empty()) {
            // The other stream finishes while the row shows the failure; its control file is gone
            // once it is whole.
            EXPECT_TRUE(
                wait_until([&] { return exists(c.kept) && !exists(c.kept + ".aria2"); }, 20000))
                << c.name;
            EXPECT_EQ(cell(0, 3), "错误") << c.name;
            EXPECT_EQ(bars(0), (std::vector<int>{0, 0})) << c.name;
        }
        EXPECT_EQ(record(0).phase, DownloadPhase::StreamFailed) << c.name;
        // The row was created in another phase and only reached StreamFailed later.
        EXPECT_NE(phase, DownloadPhase::StreamFailed) << c.name;
        EXPECT_TRUE(stored_history().empty()) << c.name;
        EXPECT_TRUE(history_rows().empty()) << c.name;

        // Deleting the row removes the other stream's kept file too.
        click_row_button(0, 7);
        ASSERT_TRUE(wait_until_list_empty(3000)) << c.name;
        if (!c.kept.empty()) {
            EXPECT_FALSE(exists(c.kept)) << c.name;
        }
    }
}

TEST_F(DownloadListTest, AStreamCutShortOnDiskAfterItsDownloadIsNeverMerged)
{
    open();
    const std::string video = streams_.serve("/video", FakeVideoSite::video_stream());
    const std::string audio = streams_.serve("/audio", FakeVideoSite::audio_stream());
    const std::string folder = paths().video_dir + "截短/";

    list().add_download_row(DownloadKind::Video, video, audio, folder, "", "截短", "780");
    ASSERT_TRUE(wait_until([this] { return cell(0, 6) == "任务状态：下载完成"; }, 20000))
        << cell(0, 6);
    // Halves the audio file after the download is done and before the check that follows it.
    std::filesystem::resize_file(folder + "temp/780.mp3", FakeVideoSite::audio_stream().size() / 2);
    ASSERT_TRUE(wait_until([this] { return cell(0, 6) == "任务状态：文件不完整"; }, 3000))
        << cell(0, 6);
    let_the_monitor_tick();

    EXPECT_EQ(record(0).phase, DownloadPhase::Failed);
    EXPECT_EQ(cell(0, 3), "失败");
    EXPECT_EQ(bars(0), (std::vector<int>{0, 0}));
    EXPECT_FALSE(exists(folder + "截短.mp4"));
    // The whole video stream stays in temp/, beside the audio that was cut.
    EXPECT_TRUE(exists(folder + "temp/780.mp4"));
    EXPECT_TRUE(stored_history().empty());
}

TEST_F(DownloadListTest, AFailedMergeKeepsTheStreamsShowsTheFailureAndRecordsNothing)
{
    open();
    // 64 KiB of 'x' that ffmpeg cannot read as audio, so the merge fails.
    const std::string not_media(64 * 1024, 'x');
    const std::string video = streams_.serve("/video", FakeVideoSite::video_stream());
    const std::string audio = streams_.serve("/audio", not_media);
    const std::string folder = paths().video_dir + "坏流/";

    list().add_download_row(DownloadKind::Video, video, audio, folder, "", "坏的", "779");
    ASSERT_TRUE(wait_until([this] { return cell(0, 6) == "任务状态：合成失败"; }, 20000))
        << cell(0, 6);
    let_the_monitor_tick();

    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 6), "任务状态：合成失败");
    // Failed, not complete: its phase, status and bars say so; the counter keeps the bytes.
    EXPECT_EQ(record(0).phase, DownloadPhase::Failed);
    EXPECT_EQ(cell(0, 3), "失败");
    EXPECT_EQ(bars(0), (std::vector<int>{0, 0}));
    // The counter shows both streams' total as done and as the whole.
    EXPECT_EQ(cell(0, 2), DownloadEngine::format_size(static_cast<std::int64_t>(
                              FakeVideoSite::video_stream().size() + not_media.size())) +
                              "/" +
                              DownloadEngine::format_size(static_cast<std::int64_t>(
                                  FakeVideoSite::video_stream().size() + not_media.size())));
    EXPECT_EQ(read_file(folder + "temp/779.mp4"), FakeVideoSite::video_stream());
    EXPECT_EQ(read_file(folder + "temp/779.mp3"), not_media);
    EXPECT_FALSE(exists(folder + "坏的.mp4"));
    // Neither the merged file nor its .part working copy is left.
    EXPECT_FALSE(exists(folder + "坏的.mp4.part"));
    EXPECT_TRUE(stored_history().empty());
    EXPECT_TRUE(history_rows().empty());

    // After a restart the row is back with its failure, and its streams are still there.
    restart();
    ASSERT_TRUE(wait_until([this] { return rows() == 1; }, 5000));
    let_the_monitor_tick();
    EXPECT_EQ(record(0).phase, DownloadPhase::Failed);
    EXPECT_EQ(cell(0, 1), "坏的");
    EXPECT_EQ(cell(0, 3), "失败");
    EXPECT_EQ(cell(0, 6), "任务状态：合成失败");
    EXPECT_EQ(read_file(folder + "temp/779.mp4"), FakeVideoSite::video_stream());
    EXPECT_EQ(read_file(folder + "temp/779.mp3"), not_media);

    // Deleting the row is persisted: after another restart the list stays empty.
    click_row_button(0, 7);
    EXPECT_TRUE(wait_until_list_empty(3000));
    restart();
    let_the_monitor_tick();
    EXPECT_EQ(rows(), 0);
}

TEST_F(DownloadListTest, UnfinishedDownloadsComeBackAfterARestartAndGoOnFromTheirBytes)
{
    struct Case
    {
        const char* what;
        // The setting "启动时继续未完成的任务".
        const char* resume_at_start;
    };
    // The setting is written as 1 or 0.
    const Case cases[] = {{"resumed at start", "1"}, {"left paused at start", "0"}};
    for (const Case& c : cases) {
        // The engine goes on from whole 16 KiB blocks: the streams are padded so that their first
        // quarter holds several.
        const std::string padding(256 * 1024, '\0');
        const std::string song = FakeVideoSite::audio_stream() + padding;
        const std::string video = FakeVideoSite::video_stream() + padding;
        const std::string audio = FakeVideoSite::audio_stream() + padding;
        // A server for each case, so the Range log starts empty.
        StreamServer server;
        const std::string song_url = server.serve("/song", song, Fault::HeldAfterAQuarter);
        const std::string video_url = server.serve("/video", video, Fault::HeldAfterAQuarter);
        const std::string audio_url = server.serve("/audio", audio, Fault::HeldAfterAQuarter);
        Application& first = open();
        // Written after the first open, so it is read by the run that restart() starts.
        write_file(paths().config_dir + "Settings.ini",
                   std::string("[Download]\nResumeAtStart=") + c.resume_at_start + "\n");
        const std::string folder = paths().video_dir + "续传/";
        list().add_download_row(DownloadKind::Music, song_url, "", paths().music_dir, "", "续传歌",
                                "");
        list().add_download_row(DownloadKind::Video, video_url, audio_url, folder, "", "续传视频",
                                "31");
        const std::vector<DownloadRecord> before = list().records();
        ASSERT_EQ(before.size(), 2u) << c.what;
        // A quarter of each stream is on disk; the rest waits behind the server's gate.
        const auto quarter_done = [&](int handle, const std::string& bytes) {
            return first.download_engine().query_task(handle).done_bytes >=
                   static_cast<std::int64_t>(bytes.size() / 4);
        };
        // Waits until the song and both video streams each have a quarter of their bytes.
        ASSERT_TRUE(wait_until(
            [&] {
                return quarter_done(before[0].first_handle, song) &&
                       quarter_done(before[1].first_handle, video) &&
                       quarter_done(before[1].second_handle, audio);
            },
            20000))
            << c.what;
        // Requests made before the restart are left out of the later check.
        const std::size_t asked_before[] = {server.ranges("/song").size(),
                                            server.ranges("/video").size(),
                                            server.ranges("/audio").size()};

        restart();
        ASSERT_TRUE(wait_until([this] { return rows() == 2; }, 5000)) << c.what;
        const std::vector<DownloadRecord> after = list().records();
        for (std::size_t row = 0; row < 2; ++row) {
            // The restored rows keep their id, title, folder and stem, in the same order.
            EXPECT_EQ(after[row].id, before[row].id) << c.what;
            EXPECT_EQ(after[row].shown_title, before[row].shown_title) << c.what;
            EXPECT_EQ(after[row].folder, before[row].folder) << c.what;
            EXPECT_EQ(after[row].stem, before[row].stem) << c.what;
        }
        EXPECT_EQ(cell(0, 1), "续传歌") << c.what;
        EXPECT_EQ(cell(1, 1), "续传视频") << c.what;
        if (std::string(c.resume_at_start) == "0") {
            // Paused: the buttons offer to resume, and a click does.
            ASSERT_TRUE(
                wait_until([this] { return button_checked(0, 9) && button_checked(1, 9); }, 5000))
                << c.what << ": " << cell(0, 6);
            click_row_button(0, 9);
            click_row_button(1, 9);
        }
        // Lets every held stream go on past its quarter.
        server.open_gate();
        ASSERT_TRUE(wait_until_list_empty(30000)) << c.what << ": " << cell(0, 6);

        EXPECT_EQ(read_file(paths().music_dir + "续传歌.mp3"), song) << c.what;
        EXPECT_EQ(stream_kinds(folder + "续传视频.mp4"), "video,audio") << c.what;
        // After the restart the streams went on from the bytes already on disk: every ranged
        // request starts above 0. The engine learns a file's length from one request for the
        // whole file, which it drops once the answer's headers are in.
        const char* stream_paths[] = {"/song", "/video", "/audio"};
        for (std::size_t stream = 0; stream < 3; ++stream) {
            // Only the requests made after the restart are checked.
            const std::vector<std::string> all = server.ranges(stream_paths[stream]);
            expect_went_on_from_its_bytes(
                {all.begin() + static_cast<std::ptrdiff_t>(asked_before[stream]), all.end()},
                std::string(c.what) + " " + stream_paths[stream]);
        }
        // The next case downloads the same files again.
        std::filesystem::remove(paths().music_dir + "续传歌.mp3");
        std::filesystem::remove_all(folder);
        // Tears down what restart() would, removing the library link, because the next case's
        // open() links it again and std::filesystem::create_symlink fails if the link exists.
        app_->download_engine().uninit();
        app_.reset();
        kit_.reset();
        kit_ = std::make_unique<QtUiKit>(program_window_forms());
        std::filesystem::remove(run_.path() / "libxldl.so");
    }
}

TEST_F(DownloadListTest, DeletingARowStopsItsTasksWhileAnotherRowsMergeReachesItsOwnRow)
{
    Application& app = open();
    const std::string held_video =
        streams_.serve("/held_video", FakeVideoSite::video_stream(), Fault::HeldAfterAQuarter);
    const std::string held_audio =
        streams_.serve("/held_audio", FakeVideoSite::audio_stream(), Fault::HeldAfterAQuarter);
    const std::string video = streams_.serve("/video", FakeVideoSite::video_stream());
    const std::string audio = streams_.serve("/audio", FakeVideoSite::audio_stream());
    const std::string folder = paths().video_dir + "两行/";

    // The slow row holds after a quarter, while the fast row runs through to its merge.
    list().add_download_row(DownloadKind::Video, held_video, held_audio, folder, "", "慢", "1");
    list().add_download_row(DownloadKind::Video, video, audio, folder, "", "快", "2");
    const int slow_video = record(0).first_handle;
    const int slow_audio = record(0).second_handle;
    // Waits until the fast row is merging.
    ASSERT_TRUE(wait_until([this] { return cell(1, 6) == "任务状态：正在合成"; }, 20000))
        << cell(1, 6);
    // At that point the slow row's video task is still at state 3, as a downloading task is here.
    EXPECT_EQ(app.download_engine().query_task(slow_video).state, 3);

    // Deletes the slow row in the middle of the other row's merge.
    click_row_button(0, 7);
    ASSERT_TRUE(wait_until_list_empty());
    // Opened only after the deletion, so nothing is left to fetch the held remainder.
    streams_.open_gate();

    EXPECT_EQ(history_rows(), Texts{"快"});
    EXPECT_EQ(stream_kinds(folder + "快.mp4"), "video,audio");
    EXPECT_FALSE(exists(folder + "慢.mp4"));
    // Both deleted tasks are unknown to the engine, and fail_text reports an invalid task ID.
    for (int handle : {slow_video, slow_audio})
        EXPECT_EQ(DownloadEngine::fail_text(app.download_engine().query_task(handle)),
                  "TaskID非法");
    // The deleted row's partial streams and their control files are gone with it, and with both
    // rows gone so is the shared temp/ folder.
    EXPECT_TRUE(wait_until([&] { return !exists(folder + "temp"); }, 5000));
}

TEST_F(DownloadListTest, PauseStopsBothStreamsAndResumeLetsThemFinish)
{
    Application& app = open();
    const std::string video =
        streams_.serve("/video", FakeVideoSite::video_stream(), Fault::HeldAfterAQuarter);
    const std::string audio =
        streams_.serve("/audio", FakeVideoSite::audio_stream(), Fault::HeldAfterAQuarter);
    list().add_download_row(DownloadKind::Video, video, audio, paths().video_dir + "暂停/", "",
                            "暂停", "5");
    // Kept to check that resuming reuses the same engine tasks.
    const int handles[] = {record(0).first_handle, record(0).second_handle};
    DownloadEngine& engine = app.download_engine();
    // Both engine tasks must be in the given state: 3 is downloading, 2 is paused.
    const auto states_are = [&](int state) {
        return engine.query_task(handles[0]).state == state &&
               engine.query_task(handles[1]).state == state;
    };
    ASSERT_TRUE(wait_until([&] { return states_are(3); }, 10000));
    // Shows the download page for the screenshot.
    app.main_window()->navigate(4);
    let_the_monitor_tick();
    save_screenshot(window_, "download_list");

    EXPECT_FALSE(button_checked(0, 9));

    // Paused: the button offers to resume and the row says so.
    click_row_button(0, 9);
    // The button flips at once on the click; the engine's state follows within 5 seconds.
    EXPECT_TRUE(button_checked(0, 9));
    EXPECT_TRUE(wait_until([&] { return states_are(2); }, 5000));
    EXPECT_TRUE(wait_until([&] { return cell(0, 6) == "任务状态：已暂停"; }, 3000)) << cell(0, 6);
    EXPECT_EQ(cell(0, 3), "停止");
    EXPECT_TRUE(button_checked(0, 9));

    // Resumed: the same engine tasks run again, and the button offers to pause.
    click_row_button(0, 9);
    EXPECT_FALSE(button_checked(0, 9));
    EXPECT_TRUE(wait_until([&] { return states_are(3); }, 5000));
    EXPECT_TRUE(wait_until([&] { return cell(0, 6) == "任务状态：下载中"; }, 3000)) << cell(0, 6);
    EXPECT_FALSE(button_checked(0, 9));
    // The resumed row still holds its original handles.
    EXPECT_EQ(record(0).first_handle, handles[0]);
    EXPECT_EQ(record(0).second_handle, handles[1]);
    streams_.open_gate();

    ASSERT_TRUE(wait_until_list_empty());
    EXPECT_EQ(history_rows(), Texts{"暂停"});
}

TEST_F(DownloadListTest, AHistoryThatCannotTakeTheEntryKeepsTheDownloadAndItsRowSaysSo)
{
    const std::filesystem::path db = run_.path() / "HistoricalTask.db";
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"a folder in its place", [&db] { std::filesystem::create_directory(db); }},
        {"a read-only file",
         [&db] {
             HistoryEntry kept;
             kept.name = "旧歌";
             kept.date = "2021/09/01 10:00:00";
             HistoryStore(db.string()).record(kept);
             make_read_only(db);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from no database at all.
        std::filesystem::remove_all(db);
        c.prepare();
        // Kept for the whole case while the database is read-only.
        const PermissionsHold permissions;
        open();
        // Waits for the history to be listed, so the row count taken next is the real one.
        ASSERT_TRUE(
            wait_until([this] { return app_->main_window()->history_list()->listed(); }, 5000));
        const int rows_before = static_cast<int>(history_rows().size());
        new_tips();
        const std::string song = FakeVideoSite::audio_stream();
        list().add_download_row(DownloadKind::Music, streams_.serve("/song", song), "",
                                paths().music_dir, "", "歌", "");

        // The download finished but its entry could not be stored.
        ASSERT_TRUE(
            wait_until([this] { return record(0).phase == DownloadPhase::NotRecorded; }, 20000))
            << c.what << ": " << cell(0, 6);
        // Read while it shows: a tip leaves the screen after a few seconds.
        Texts tips = new_tips();
        EXPECT_EQ(cell(0, 6), "任务状态：已下载，历史记录无法保存") << c.what;
        // The first bar is full, as for a finished download.
        EXPECT_EQ(bars(0)[0], 100) << c.what;
        EXPECT_EQ(read_file(paths().music_dir + "歌.mp3"), song) << c.what;
        // Told once, however many ticks pass over the row.
        let_the_monitor_tick();
        let_the_monitor_tick();
        const Texts later = new_tips();
        tips.insert(tips.end(), later.begin(), later.end());
        // Exactly one tip about the history, across the tips read before and after the two ticks.
        EXPECT_EQ(std::count(tips.begin(), tips.end(), "历史记录无法保存"), 1) << c.what;
        EXPECT_EQ(static_cast<int>(history_rows().size()), rows_before) << c.what;
        // A row in this phase counts as finished.
        EXPECT_FALSE(list().has_unfinished()) << c.what;

        // Deleting the row leaves the download where it landed.
        click_row_button(0, 7);
        ASSERT_TRUE(wait_until_list_empty(3000)) << c.what;
        EXPECT_EQ(read_file(paths().music_dir + "歌.mp3"), song) << c.what;
        // The next case starts the program again.
        std::filesystem::remove(paths().music_dir + "歌.mp3");
        app_->download_engine().uninit();
        app_.reset();
        kit_.reset();
        kit_ = std::make_unique<QtUiKit>(program_window_forms());
        std::filesystem::remove(run_.path() / "libxldl.so");
    }
}

TEST_F(DownloadListTest, ACorruptHistoryIsSetAsideAndTheDownloadRecordedInANewOne)
{
    const std::string db = (run_.path() / "HistoricalTask.db").string();
    // 8 KiB of 'x' is not a database the history can read.
    std::ofstream(db, std::ios::binary) << std::string(8192, 'x');
    open();
    const std::string song = FakeVideoSite::audio_stream();
    list().add_download_row(DownloadKind::Music, streams_.serve("/song", song), "",
                            paths().music_dir, "", "歌", "");
    ASSERT_TRUE(wait_until_list_empty());

    Texts set_aside;
    for (const auto& file : std::filesystem::directory_iterator(run_.path())) {
        // The set-aside copy is the old name followed by .corrupt- and a suffix.
        if (file.path().filename().string().starts_with("HistoricalTask.db.corrupt-"))
            set_aside.push_back(file.path().string());
    }
    ASSERT_EQ(set_aside.size(), 1u);
    // The bytes that were set aside are kept unchanged.
    EXPECT_EQ(read_file(set_aside[0]), std::string(8192, 'x'));
    EXPECT_EQ(history_rows(), Texts{"歌"});
    ASSERT_EQ(stored_history().size(), 1u);
    EXPECT_EQ(stored_history()[0].name, "歌");
}

TEST_F(DownloadListTest, MusicThatIsNotAudioIsRemovedAndItsRowFailsInsteadOfBeingRecorded)
{
    open();
    TestAudio audio;
    const std::string tone = read_file(audio.make({"tone.mp3"})).value_or("");
    ASSERT_FALSE(tone.empty());
    // A real song lies beside the music a playlist names: the playlist must not pass for it.
    write_file(paths().music_dir + "旁边.mp3", tone);
    struct Case
    {
        const char* title;
        std::string bytes;
        bool audio;
    };
    const Case cases[] = {
        {"网页", "<!DOCTYPE html><html><body>请在浏览器中打开</body></html>", false},
        {"列表", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1,\n旁边.mp3\n#EXT-X-ENDLIST\n", false},
        {"简单列表", "旁边.mp3\n", false},
        {"真歌", tone, true},
    };
    for (const Case& c : cases) {
        list().add_download_row(DownloadKind::Music,
                                streams_.serve(std::string("/") + c.title, c.bytes), "",
                                paths().music_dir, "", c.title, "");
    }
    // The row whose title cell matches, or -1 when no row does.
    const auto row_titled = [this](const std::string& title) {
        for (int row = 0; row < rows(); ++row) {
            if (cell(row, 1) == title)
                return row;
        }
        return -1;
    };
    // Done when the real song's row has gone (finished) and each non-audio row is still listed in
    // Failed.
    ASSERT_TRUE(wait_until(
        [&] {
            for (const Case& c : cases) {
                const int row = row_titled(c.title);
                // For audio, a remaining row means not yet done; for non-audio, a missing row or a
                // row in any phase but Failed means not yet done.
                if (c.audio ? row >= 0 : row < 0 || record(row).phase != DownloadPhase::Failed)
                    return false;
            }
            return true;
        },
        30000));

    for (const Case& c : cases) {
        const std::string file = paths().music_dir + c.title + ".mp3";
        if (c.audio) {
            EXPECT_EQ(read_file(file), c.bytes) << c.title;
            continue;
        }
        const int row = row_titled(c.title);
        EXPECT_EQ(cell(row, 6), "任务状态：不是音频文件") << c.title;
        EXPECT_EQ(cell(row, 3), "失败") << c.title;
        EXPECT_EQ(bars(row), (std::vector<int>{0, 0})) << c.title;
        // The bytes that were not audio are deleted from the music folder.
        EXPECT_FALSE(exists(file)) << c.title;
    }
    EXPECT_EQ(history_rows(), Texts{"真歌"});
    ASSERT_EQ(stored_history().size(), 1u);
    EXPECT_EQ(stored_history()[0].name, "真歌");
    // The song beside them is untouched.
    EXPECT_EQ(read_file(paths().music_dir + "旁边.mp3"), tone);
}

TEST_F(DownloadListTest, OpenFolderWithoutTheFileManagersCallOpensTheRowsOwnFolder)
{
    // Without the engine, the row exists but no tasks run, which is enough for its open-folder
    // button.
    open(false);
    const std::string folder = paths().video_dir + "某个视频/";
    std::filesystem::create_directories(folder);
    const std::string url = streams_.serve("/video", FakeVideoSite::video_stream());
    list().add_download_row(DownloadKind::Video, url, url, folder, "", "第一集", "9");
    ASSERT_EQ(rows(), 1);
    struct Case
    {
        const char* what;
        int dbus_exit; // -1: no dbus-send at all
    };
    // One case where the file manager call fails and one where dbus-send is missing.
    for (const Case& c : {Case{"no file manager answers", 1}, Case{"no dbus-send", -1}}) {
        FakePrograms programs;
        programs.add("xdg-open", 0);
        if (c.dbus_exit >= 0)
            programs.add("dbus-send", c.dbus_exit);
        // Cell 8 opens the row's folder.
        click_row_button(0, 8);
        ASSERT_TRUE(wait_until([&] { return programs.ran("xdg-open"); }, 5000)) << c.what;
        // xdg-open gets the row's folder with its trailing slash removed.
        EXPECT_EQ(programs.arguments("xdg-open"), folder.substr(0, folder.size() - 1) + "\n")
            << c.what;
    }
    click_row_button(0, 7);
    EXPECT_TRUE(wait_until_list_empty(3000));
}

TEST_F(DownloadListTest, WithoutTheEngineLibraryEveryCreationFailsWithItsTip)
{
    open(false);
    // Without the library linked, the engine reports that initialisation failed.
    EXPECT_EQ(new_tips(), Texts{"迅雷引擎初始失败"});
    const std::string url = streams_.serve("/song", FakeVideoSite::audio_stream());

    list().add_download_row(DownloadKind::Music, url, "", paths().music_dir, "", "歌", "");
    list().add_download_row(DownloadKind::Video, url, url, paths().video_dir + "无/", "", "无",
                            "9");

    EXPECT_EQ(new_tips(), (Texts{"音乐任务创建失败", "视频任务创建失败"}));
    ASSERT_EQ(rows(), 2);
    // A handle of -1 marks a task that was never created.
    EXPECT_EQ(record(0).first_handle, -1);
    let_the_monitor_tick();
    // With no task to query, the counter shows zero of zero.
    EXPECT_EQ(cell(0, 2), "0 Byte/0 Byte");
    // Row 1 is deleted first, so row 0 keeps its index for the second click.
    click_row_button(1, 7);
    click_row_button(0, 7);
    EXPECT_TRUE(wait_until_list_empty(3000));
}

namespace {

// Bytes of a size as the row writes it ("33.55 KB", or "0B" before the first tick); -1 when
// it is not one.
double bytes_of(const std::string& text)
{
    // Written before the first tick, with no space and no unit.
    if (text == "0B")
        return 0;
    // Each unit is 1024 times the one before: "33.55 KB" gives 33.55 × 1024 = 34355.2 bytes.
    const char* const units[] = {"Byte", "KB", "MB", "GB"};
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return -1;
    double scale = 1;
    for (const char* unit : units) {
        if (text.substr(space + 1) == unit)
            return std::stod(text.substr(0, space)) * scale;
        scale *= 1024;
    }
    // A unit outside the list.
    return -1;
}

// What is wrong with a downloading row's figures: "" when its bars, counter and texts agree
// with each other and nothing in it claims completion.
std::string disagreement(const std::vector<int>& bars, const std::string& counter,
                         const std::vector<std::string>& texts)
{
    // Both bars of a row show the same value.
    if (bars.size() != 2 || bars[0] != bars[1])
        return "the two bars differ";
    const int bar = bars[0];
    // No bar may be full while the streams still run.
    if (bar >= 100)
        return "a full bar";
    for (const std::string& text : texts) {
        // No text on the row may say complete.
        if (text.find("完成") != std::string::npos)
            return "says complete: " + text;
    }
    const auto slash = counter.find('/');
    if (slash == std::string::npos)
        return "no counter";
    const double done = bytes_of(counter.substr(0, slash));
    const double total = bytes_of(counter.substr(slash + 1));
    // Both sides must parse, and done may not exceed the total.
    if (done < 0 || total < 0 || done > total)
        return "counter " + counter;
    // The counter is rounded to two decimals of its unit: a point of slack.
    const double percent = total > 0 ? 100 * done / total : 0;
    if (bar < percent - 1.5 || bar > percent + 1)
        return "bar " + std::to_string(bar) + " beside counter " + counter;
    return "";
}

} // namespace

TEST_F(DownloadListTest, ThrottledStreamsShowTheSameProgressInBarCounterAndTextAtEveryTick)
{
    Application& app = open();
    // The audio stream is the smaller: it is whole while the video stream still loads.
    const std::string video =
        streams_.serve("/video", FakeVideoSite::video_stream(), Fault::Throttled);
    const std::string audio =
        streams_.serve("/audio", FakeVideoSite::audio_stream(), Fault::Throttled);
    const std::string folder = paths().video_dir + "限速/";
    list().add_download_row(DownloadKind::Video, video, audio, folder, "", "限速", "51");
    // Watched to see the audio stream finish while the row is still running.
    const int audio_handle = record(0).second_handle;

    std::string wrong;
    bool saw_partial_bar = false;
    bool saw_audio_whole_alone = false;
    ASSERT_TRUE(wait_until(
        [&] {
            // The row is gone, so the download is over without a disagreement.
            if (rows() == 0)
                return true;
            // Read from the first tick (the creation texts come before it) to the last of the
            // download.
            if (record(0).phase != DownloadPhase::StreamsRunning ||
                cell(0, 6).starts_with("任务详情："))
                return false;
            const std::vector<int> shown = bars(0);
            wrong = disagreement(shown, cell(0, 2), {cell(0, 2), cell(0, 3), cell(0, 6)});
            // Stops at the first disagreement, and wrong keeps its reason.
            if (!wrong.empty())
                return true;
            saw_partial_bar = saw_partial_bar || (shown[0] > 0 && shown[0] < 100);
            // Seen only while the row's phase is still StreamsRunning, so the smaller stream was
            // whole before the other.
            saw_audio_whole_alone = saw_audio_whole_alone ||
                                    stream_complete(app.download_engine().query_task(audio_handle));
            return false;
        },
        60000));
    // Prints the row's counter, status and detail next to the reason.
    EXPECT_EQ(wrong, "") << cell(0, 2) << " | " << cell(0, 3) << " | " << cell(0, 6);
    EXPECT_TRUE(saw_partial_bar);
    EXPECT_TRUE(saw_audio_whole_alone);
    EXPECT_EQ(stream_kinds(folder + "限速.mp4"), "video,audio");
}

TEST_F(DownloadListTest, ClosingDuringADownloadAsksFirstAndNoKeepsTheWindow)
{
    open();
    const std::string video =
        streams_.serve("/video", FakeVideoSite::video_stream(), Fault::HeldAfterAQuarter);
    const std::string audio =
        streams_.serve("/audio", FakeVideoSite::audio_stream(), Fault::HeldAfterAQuarter);
    list().add_download_row(DownloadKind::Video, video, audio, paths().video_dir + "退出/", "",
                            "退出", "61");

    // Every message box is answered No, which keeps the window open.
    answer_boxes(QMessageBox::No);
    window_->close();
    EXPECT_EQ(box_texts_, Texts{"下载任务尚未完成，确定要退出吗？"});
    EXPECT_TRUE(kit_->window_exists("Tarnel"));
    EXPECT_EQ(rows(), 1);

    answer_boxes(QMessageBox::Yes);
    window_->close();
    // A second close asks the same question again.
    EXPECT_EQ(box_texts_,
              (Texts{"下载任务尚未完成，确定要退出吗？", "下载任务尚未完成，确定要退出吗？"}));
    EXPECT_FALSE(kit_->window_exists("Tarnel"));
}

TEST_F(DownloadListTest, AtMostTheLimitRunAtOnceTheRestWaitAndStartInOrder)
{
    Application& app = open();
    // Two at once and 512 KB/s; the speed label shows both.
    list().set_limits(2, 512);
    EXPECT_EQ(kit_->label("标签_下载速度").text(),
              "总速度：0 Byte/s    同时下载：2个    限速：512 KB/s");
    const std::string song = FakeVideoSite::audio_stream();
    for (int n = 0; n < 5; ++n) {
        const std::string name = "排队" + std::to_string(n);
        list().add_download_row(DownloadKind::Music,
                                streams_.serve("/" + std::to_string(n), song, Fault::Throttled), "",
                                paths().music_dir, "", name, "");
    }
    EXPECT_EQ(cell(2, 3), "排队中");
    // At every tick at most two rows fetch, and no row runs while one above it still waits.
    int most_running = 0;
    bool in_order = true;
    // Checked at each monitor tick: how many rows fetch, and whether any fetching row comes after
    // a waiting one.
    const QMetaObject::Connection watch = QObject::connect(monitor(), &QTimer::timeout, [&] {
        int running = 0;
        bool waiting_above = false;
        for (const DownloadRecord& row : list().records()) {
            const TaskStatus status = app.download_engine().query_task(row.first_handle);
            const bool fetching = stream_running(status);
            running += fetching ? 1 : 0;
            in_order = in_order && !(fetching && waiting_above);
            // A row whose task is at state 2 counts as waiting, for every row below it.
            waiting_above = waiting_above || status.state == 2;
        }
        most_running = std::max(most_running, running);
    });
    ASSERT_TRUE(wait_until_list_empty(60000)) << cell(0, 3);
    QObject::disconnect(watch);
    EXPECT_LE(most_running, 2);
    // At least one tick found a row fetching.
    EXPECT_GE(most_running, 1);
    EXPECT_TRUE(in_order);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(read_file(paths().music_dir + "排队" + std::to_string(n) + ".mp3"), song) << n;
}

// The speed limit of the settings holds the engine to it: the site's own log of what it sent
// spans the time 4 MiB take at 512 KiB/s, less what the connections' buffers hold.
TEST_F(DownloadListTest, TheSpeedLimitOfTheSettingsHoldsADownloadToIt)
{
    open();
    // The limit is read at start, hence the restart.
    write_file(paths().config_dir + "Settings.ini", "[Download]\nSpeedLimit=512\n");
    restart();
    // The label shows the default of three at once and the 512 KB/s limit from the file.
    EXPECT_EQ(kit_->label("标签_下载速度").text(),
              "总速度：0 Byte/s    同时下载：3个    限速：512 KB/s");
    std::string file(4 * 1024 * 1024, '\0');
    // Byte i is (i × 7919) >> 8, truncated to a char; byte 1 is 30, so bytes placed at a wrong
    // offset would show up.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>((i * 7919) >> 8);
    list().add_download_row(DownloadKind::Music, site_.serve_file("limited", file), "",
                            paths().music_dir, "", "限速", "");
    ASSERT_TRUE(wait_until_list_empty(60000)) << cell(0, 6);
    EXPECT_TRUE(read_file(paths().music_dir + "限速.mp3") == file);
    // The site's log of each piece it sent, with its time and length.
    const std::vector<ServedBytes> sent = site_.bytes_served("limited");
    ASSERT_FALSE(sent.empty());
    std::size_t bytes = 0;
    for (const ServedBytes& piece : sent)
        bytes += piece.length;
    // At least the whole file was sent; pieces sent again may add to it.
    EXPECT_GE(bytes, file.size());
    const auto first = std::min_element(sent.begin(), sent.end(),
                                        [](const auto& a, const auto& b) { return a.at < b.at; });
    const auto last = std::max_element(sent.begin(), sent.end(),
                                       [](const auto& a, const auto& b) { return a.at < b.at; });
    const double seconds = std::chrono::duration<double>(last->at - first->at).count();
    // 4 MiB at 512 KiB/s takes 8 seconds; 7 leaves room for what the buffers held.
    EXPECT_GE(seconds, 7.0);
}

TEST_F(DownloadListTest, AMergeThatFailedRunsAgainAfterARestartFromTheKeptStreams)
{
    open();
    const std::string folder = paths().video_dir + "只读/";
    // temp/ exists before the folder is made read-only.
    std::filesystem::create_directories(folder + "temp");
    {
        // The merged file cannot be written beside the streams.
        const PermissionsHold permissions;
        make_read_only(folder);
        list().add_download_row(
            DownloadKind::Video, streams_.serve("/video", FakeVideoSite::video_stream()),
            streams_.serve("/audio", FakeVideoSite::audio_stream()), folder, "", "重合", "61");
        ASSERT_TRUE(wait_until([this] { return cell(0, 6) == "任务状态：合成失败"; }, 20000))
            << cell(0, 6);
    }
    // The checked button offers to run the merge again.
    EXPECT_TRUE(button_checked(0, 9));

    restart();
    ASSERT_TRUE(wait_until([this] { return rows() == 1; }, 5000));
    EXPECT_EQ(cell(0, 6), "任务状态：合成失败");
    EXPECT_TRUE(button_checked(0, 9));
    make_writable(folder);
    // The retry shows its own status text in cell 3 while the merge runs.
    click_row_button(0, 9);
    EXPECT_EQ(cell(0, 3), "重新合并");
    ASSERT_TRUE(wait_until_list_empty()) << cell(0, 6);
    EXPECT_EQ(stream_kinds(folder + "重合.mp4"), "video,audio");
    EXPECT_EQ(history_rows(), Texts{"重合"});
    // A merge that succeeds removes temp/ as well.
    EXPECT_FALSE(exists(folder + "temp"));
}

// Sets which window is active, as the desktop does when the user turns to another program.
void make_active(QWidget* window)
{
    // Passing nullptr leaves no window active, as when the user is in another program.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
}

TEST_F(DownloadListTest, DownloadsEndingUnwatchedAreAnnouncedOnTheDesktopWithTheirActions)
{
    const FakeNotificationService service;
    ASSERT_FALSE(service.address().empty());
    // The program's session bus is pointed at the fake notification service for this test.
    const ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", service.address());
    open();
    const std::string song = FakeVideoSite::audio_stream();
    struct Case
    {
        const char* title;
        std::string url;
        bool watched;
    };
    const Case cases[] = {
        {"看着的歌", streams_.serve("/watched", song), true},
        {"没看的歌", streams_.serve("/unwatched", song), false},
        {"没看的网页", streams_.serve("/page", "<html><body>请在浏览器中打开</body></html>"),
         false},
        {"没有的歌", streams_.missing("/missing"), false},
    };
    for (const Case& c : cases) {
        // Only the first download ends while the window is active.
        make_active(c.watched ? window_ : nullptr);
        list().add_row(DownloadKind::Music, c.url, "", paths().music_dir, "", c.title, "");
        // Waits until the row is gone (finished) or the last row has failed.
        ASSERT_TRUE(wait_until(
            [this] {
                if (rows() == 0)
                    return true;
                const DownloadPhase phase = record(rows() - 1).phase;
                return phase == DownloadPhase::Failed || phase == DownloadPhase::StreamFailed;
            },
            20000))
            << c.title;
    }
    // The notices of one connection arrive in the order they were sent: the watched song raised
    // none before the others.
    ASSERT_TRUE(wait_until([&service] { return service.notices().size() == 3; }, 10000));
    const std::vector<ReceivedNotice> notices = service.notices();
    EXPECT_EQ(notices[0].summary, "下载完成");
    EXPECT_EQ(notices[0].body, "没看的歌.mp3");
    // Actions come as pairs of id and label: open file, open folder.
    EXPECT_EQ(notices[0].actions, (Texts{"open-file", "打开文件", "open-folder", "打开文件夹"}));
    EXPECT_EQ(notices[1].summary, "下载失败");
    EXPECT_EQ(notices[1].body, "没看的网页.mp3\n任务状态：不是音频文件");
    // A failed download's notice carries no actions.
    EXPECT_TRUE(notices[1].actions.empty());
    EXPECT_EQ(notices[2].summary, "下载失败");
    EXPECT_EQ(notices[2].body, "没有的歌.mp3\n音乐任务：文件不存在(404)");

    FakePrograms programs;
    programs.add("xdg-open", 0);
    // Invoking the action runs xdg-open on the music folder without its trailing slash.
    service.invoke(notices[0].id, "open-folder");
    ASSERT_TRUE(wait_until([&] { return programs.ran("xdg-open"); }, 5000));
    const std::string folder = paths().music_dir;
    EXPECT_EQ(programs.arguments("xdg-open"), folder.substr(0, folder.size() - 1) + "\n");
}

TEST_F(DownloadListTest, WithoutANotificationServiceAnUnwatchedDownloadStillFinishes)
{
    const TempDir empty;
    // A socket path inside an empty temp dir, where no bus answers.
    const ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS",
                                "unix:path=" + (empty / "no-bus").string());
    open();
    make_active(nullptr);
    const std::string song = FakeVideoSite::audio_stream();
    list().add_row(DownloadKind::Music, streams_.serve("/song", song), "", paths().music_dir, "",
                   "无人听", "");
    ASSERT_TRUE(wait_until_list_empty());
    EXPECT_EQ(read_file(paths().music_dir + "无人听.mp3"), song);
    EXPECT_EQ(history_rows(), Texts{"无人听"});
}

// The download list's bytes so far, from the last "progress" line the child printed; -1 before
// the first.
long long child_progress(QProcess& child, std::string& output)
{
    // New output is appended first, so lines split across reads are joined.
    output += child.readAllStandardOutput().toStdString();
    const auto last = output.rfind("progress ");
    if (last == std::string::npos)
        return -1;
    const auto end = output.find('\n', last);
    // 9 is the length of "progress ": "progress 1234\n" gives 1234. Until the line's newline
    // arrives, the result is -1 even if an earlier complete line exists.
    return end == std::string::npos ? -1 : std::stoll(output.substr(last + 9, end - last - 9));
}

TEST_F(DownloadListTest, ADownloadKilledHalfwayIsBackInTheNextRunAndGoesOnFromItsBytes)
{
    // Padded so that its first half holds several of the engine's 16 KiB blocks.
    const std::string song = FakeVideoSite::audio_stream() + std::string(96 * 1024, '\x55');
    // The padding puts several 16 KiB blocks in the first half, and throttling gives time to kill
    // midway.
    const std::string url = streams_.serve("/killed", song, Fault::Throttled);
    // The child process loads the engine from the run directory, as open() would arrange.
    std::filesystem::create_symlink(std::string(TARNEL_RUN_DIR_PATH) + "/libxldl.so",
                                    run_.path() / "libxldl.so");
    const QString child = TARNEL_DOWNLOAD_LIST_CHILD;
    const QString run = QString::fromStdString(run_.path().string());

    QProcess first;
    // With a URL and a title, the child starts a music download; with only the run directory, as
    // in the second run, it resumes what was restored.
    first.start(child, {run, QString::fromStdString(url), "杀掉的歌"});
    ASSERT_TRUE(first.waitForStarted());
    std::string output;
    ASSERT_TRUE(wait_until(
        [&] { return child_progress(first, output) >= static_cast<long long>(song.size() / 2); },
        60000))
        << output;
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished());
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    // Ranges asked for before the kill are left out of the check.
    const std::size_t asked_before = streams_.ranges("/killed").size();

    QProcess second;
    second.start(child, {run});
    ASSERT_TRUE(second.waitForFinished(60000));
    const std::string second_output = second.readAllStandardOutput().toStdString();
    ASSERT_EQ(second.exitCode(), 0) << second_output;
    EXPECT_NE(second_output.find("progress "), std::string::npos) << second_output;
    EXPECT_NE(second_output.find("done"), std::string::npos) << second_output;

    const std::string music = make_app_paths(run_.path().string()).music_dir;
    // Comparing hashes keeps a failure message short for a 96 KiB file.
    const auto sha256 = [](const std::string& bytes) {
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes),
                                        QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    };
    EXPECT_EQ(sha256(read_file(music + "杀掉的歌.mp3").value_or("")), sha256(song));
    const std::vector<std::string> all = streams_.ranges("/killed");
    expect_went_on_from_its_bytes(
        {all.begin() + static_cast<std::ptrdiff_t>(asked_before), all.end()}, "after the kill");
}

TEST_F(DownloadListTest, AMergeKilledHalfwayKeepsItsStreamsAndRunsAgainAtTheNextStart)
{
    const std::string video = FakeVideoSite::video_stream();
    const std::string audio = FakeVideoSite::audio_stream();
    const QString video_url = QString::fromStdString(streams_.serve("/merged_video", video));
    const QString audio_url = QString::fromStdString(streams_.serve("/merged_audio", audio));
    std::filesystem::create_symlink(std::string(TARNEL_RUN_DIR_PATH) + "/libxldl.so",
                                    run_.path() / "libxldl.so");
    // An ffmpeg that has begun its output and is still at work when the program is killed.
    const std::filesystem::path slow_ffmpeg = run_.path() / "ffmpeg";
    // The script walks its arguments to the last one (the output path), writes "partial" there,
    // sleeps 10 seconds and fails.
    write_file(slow_ffmpeg.string(), "#!/bin/sh\nfor last; do :; done\nprintf partial > \"$last\"\n"
                                     "sleep 10\nexit 1\n");
    // owner_all makes the script executable.
    std::filesystem::permissions(slow_ffmpeg, std::filesystem::perms::owner_all);
    const QString child = TARNEL_DOWNLOAD_LIST_CHILD;
    const QString run = QString::fromStdString(run_.path().string());
    const std::string folder = make_app_paths(run_.path().string()).video_dir + "合并/";

    QProcess first;
    first.start(child, {run, video_url, audio_url, "合并中断"});
    ASSERT_TRUE(first.waitForStarted());
    std::string output;
    ASSERT_TRUE(wait_until(
        [&] {
            output += first.readAllStandardOutput().toStdString();
            // Waits until the child has printed merging and the working copy holds the script's
            // output.
            return output.find("merging") != std::string::npos &&
                   exists(folder + "合并中断.mp4.part");
        },
        60000))
        << output;
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished());
    // The killed merge left both streams whole in temp/.
    EXPECT_EQ(read_file(folder + "temp/71.mp4"), video);
    EXPECT_EQ(read_file(folder + "temp/71.mp3"), audio);
    EXPECT_FALSE(exists(folder + "合并中断.mp4"));

    // Removing the script lets the second run merge with the real ffmpeg.
    std::filesystem::remove(slow_ffmpeg);
    QProcess second;
    second.start(child, {run});
    ASSERT_TRUE(second.waitForFinished(60000));
    const std::string second_output = second.readAllStandardOutput().toStdString();
    ASSERT_EQ(second.exitCode(), 0) << second_output;
    EXPECT_NE(second_output.find("done"), std::string::npos) << second_output;
    EXPECT_EQ(stream_kinds(folder + "合并中断.mp4"), "video,audio");
    // A successful merge removes temp/.
    EXPECT_FALSE(exists(folder + "temp"));
}

TEST_F(DownloadListTest, ARestoredDownloadThatCannotGoOnSaysWhyOnItsRowAndTheOthersFinish)
{
    enum class Change { FolderGone, FolderReadOnly };
    struct Case
    {
        const char* what;
        Change change;
        const char* reason;
    };
    const Case cases[] = {
        {"folder gone", Change::FolderGone, "任务状态：下载文件夹不存在"},
        {"folder read-only", Change::FolderReadOnly, "任务状态：下载文件夹无法写入"},
    };
    for (const Case& c : cases) {
        const std::string song = FakeVideoSite::audio_stream() + std::string(256 * 1024, '\0');
        StreamServer server;
        const std::string changing_url = server.serve("/changing", song, Fault::HeldAfterAQuarter);
        const std::string other_url = server.serve("/other", song, Fault::HeldAfterAQuarter);
        Application& first = open();
        // The folder that changes between runs is a subfolder of the music folder, so the other
        // song is not affected.
        const std::string folder = paths().music_dir + "会变/";
        std::filesystem::create_directories(folder);
        list().add_row(DownloadKind::Music, changing_url, "", folder, "", "会变的歌", "");
        list().add_row(DownloadKind::Music, other_url, "", paths().music_dir, "", "另一首", "");
        const std::vector<DownloadRecord> before = list().records();
        // Both songs have a quarter on disk before the restart.
        ASSERT_TRUE(wait_until(
            [&] {
                for (const DownloadRecord& record : before) {
                    if (first.download_engine().query_task(record.first_handle).done_bytes <
                        static_cast<std::int64_t>(song.size() / 4))
                        return false;
                }
                return true;
            },
            20000))
            << c.what;
        const std::string partial = folder + "会变的歌.mp3";
        const std::string kept = read_file(partial).value_or("");
        ASSERT_FALSE(kept.empty()) << c.what;

        // Created only in the read-only case and reset before cleanup.
        std::unique_ptr<PermissionsHold> permissions;
        restart([&] {
            switch (c.change) {
            case Change::FolderGone:
                std::filesystem::remove_all(folder);
                break;
            case Change::FolderReadOnly:
                permissions = std::make_unique<PermissionsHold>();
                make_read_only(folder);
                break;
            }
        });
        server.open_gate();
        // The other song finishes and leaves, so only the row that cannot go on remains.
        ASSERT_TRUE(wait_until([this] { return rows() == 1; }, 30000))
            << c.what << ": " << (rows() > 0 ? cell(0, 6) : "");
        EXPECT_EQ(cell(0, 1), "会变的歌") << c.what;
        EXPECT_EQ(cell(0, 6), c.reason) << c.what;
        EXPECT_EQ(read_file(paths().music_dir + "另一首.mp3"), song) << c.what;
        // Read-only, the folder keeps the partial bytes unchanged.
        if (c.change != Change::FolderGone) {
            EXPECT_EQ(read_file(partial).value_or("").substr(0, kept.size()), kept) << c.what;
        }

        // The next case starts from an empty list and folder.
        permissions.reset();
        click_row_button(0, 7);
        ASSERT_TRUE(wait_until_list_empty()) << c.what;
        // The folder must be writable again before it can be removed.
        if (exists(folder))
            make_writable(folder);
        std::filesystem::remove_all(folder);
        std::filesystem::remove(paths().music_dir + "另一首.mp3");
        // Restarting on the emptied list makes the task file record it before the teardown.
        restart();
        app_->download_engine().uninit();
        app_.reset();
        kit_.reset();
        kit_ = std::make_unique<QtUiKit>(program_window_forms());
        std::filesystem::remove(run_.path() / "libxldl.so");
    }
}

TEST_F(DownloadListTest, AFullDiskFailsTheDownloadWithItsReasonAndTheNextStartFinishesIt)
{
    const std::string song = FakeVideoSite::audio_stream() + std::string(96 * 1024, '\x33');
    const std::string url = streams_.serve("/full", song);
    std::filesystem::create_symlink(std::string(TARNEL_RUN_DIR_PATH) + "/libxldl.so",
                                    run_.path() / "libxldl.so");
    const QString child = TARNEL_DOWNLOAD_LIST_CHILD;
    const QString run = QString::fromStdString(run_.path().string());
    const std::string file = make_app_paths(run_.path().string()).music_dir + "满了.mp3";

    QProcess full;
    // The child runs with a file size limit of half the song, so writing past it fails like a full
    // disk.
    full.start(child, {"--file-size-limit=" + QString::number(song.size() / 2), run,
                       QString::fromStdString(url), "满了"});
    ASSERT_TRUE(full.waitForFinished(60000));
    const std::string output = full.readAllStandardOutput().toStdString();
    EXPECT_EQ(full.exitCode(), 1) << output;
    // The child prints the failure with the engine's write-error reason and exits with 1.
    EXPECT_NE(output.find("failed 音乐任务：写文件失败"), std::string::npos) << output;
    const std::string kept = read_file(file).value_or("");
    EXPECT_FALSE(kept.empty());
    // Kept bytes stop at or below the limit.
    EXPECT_LE(kept.size(), song.size() / 2);

    QProcess freed;
    // Run again without the limit, the child finishes the kept download.
    freed.start(child, {run});
    ASSERT_TRUE(freed.waitForFinished(60000));
    const std::string freed_output = freed.readAllStandardOutput().toStdString();
    ASSERT_EQ(freed.exitCode(), 0) << freed_output;
    EXPECT_EQ(read_file(file), song);
}
