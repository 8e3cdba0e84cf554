// How long the window thread stays away from its event loop while the real main window
// (offscreen) loads (a) a 20-result search whose covers each take 200 ms to arrive, (b) a
// 10,000-comment file and (c) a 100,000-entry download history. A 1 ms timer ticks while each
// load runs; the longest gap between two ticks is the longest time the window could not answer
// the user. Prints the figures and the search's stall in 60 Hz frames.
#include "app/application.h"
#include "app/main_window.h"
#include "app/windows/program_windows.h"
#include "download/history_list.h"
#include "download/history_store.h"
#include "kit/qt/qt_ui_kit.h"
#include "offscreen_application.h"
#include "services/endpoints.h"
#include "services/tips.h"
#include "support/test_certificates.h"
#include "support/test_http_server.h"
#include "ui_VideoSitePage.h"
#include "videosite/video_site_tabs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int search_results = 20;
constexpr auto cover_delay = std::chrono::milliseconds(200);
constexpr int comments = 10000;
constexpr int history_entries = 100000;
constexpr double frame_ms = 1000.0 / 60.0;
// After a load is done, the window still lays out and draws what it got.
constexpr int ticks_after_done = 20;

constexpr const char* search_button = "按钮_视频搜索_搜索";
constexpr const char* keyword_box = "编辑框_视频搜索_关键字";
constexpr const char* search_results_list = "列表框_视频搜索_结果";
constexpr const char* comment_address = "编辑框_弹幕解析_地址";
constexpr const char* comment_button = "按钮_弹幕解析_解析";
constexpr const char* history_list = "列表框_历史任务";

std::string jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// The site's search answer: eight empty groups, then the videos, whose covers point back to
// `host` ("//127.0.0.1:port", completed with "https:" by the client).
std::string search_answer(const std::string& host)
{
    std::string videos;
    for (int i = 0; i < search_results; ++i) {
        if (i > 0)
            videos += ",";
        videos += R"({"bvid":"BV1xx411c7m)" + std::to_string(i) + R"(","author":"作者)" +
                  std::to_string(i) + R"(","mid":)" + std::to_string(1000 + i) +
                  R"(,"title":"视频 <em class=\"keyword\">标题</em> )" + std::to_string(i) +
                  R"(","pic":")" + host + "/bfs/" + std::to_string(i) +
                  R"(.jpg","play":269428,"video_review":30,"favorites":24,"review":43,)"
                  R"("pubdate":1594559234,"duration":"58:6"})";
    }
    std::string groups;
    for (int group = 0; group < 8; ++group)
        groups += R"({"result_type":"other","data":[]},)";
    return R"({"code":0,"data":{"numPages":50,"numResults":1000,"result":[)" + groups +
           R"({"result_type":"video","data":[)" + videos + "]}]}}";
}

// A comment file shaped like the site's.
std::string comment_file()
{
    std::string file = R"(<?xml version="1.0" encoding="UTF-8"?><i><chatid>1</chatid>)";
    for (int i = 0; i < comments; ++i) {
        file += "<d p=\"" + std::to_string(i % 3600) + ".25,1,25,16711680," +
                std::to_string(1519733589 + i * 61) + ",0,d286a97b,4349604072\">弹幕 第" +
                std::to_string(i) + "条</d>";
    }
    return file + "</i>";
}

// The history database of a long-used program, written in one transaction.
void fill_history(const std::string& run_dir)
{
    const std::string file = run_dir + "/HistoricalTask.db";
    HistoryStore{file};
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Task (name, icon, type, size, date, path, other) VALUES "
                       "(?1, ?2, 4, '12.5 MB', '2021/09/10 10:10:10', '/home/user/Music/', '.mp3')",
                       -1, &insert, nullptr);
    const std::string picture = jpeg(100, 100);
    for (int i = 0; i < history_entries; ++i) {
        const std::string name = "洛天依 - 歌曲 " + std::to_string(i);
        sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 2, picture.data(), static_cast<int>(picture.size()),
                          SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Clicks the named button of the main window, as the user does.
void click(const char* button)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* target = window->findChild<QAbstractButton*>(QString::fromUtf8(button)))
            target->click();
    }
}

// Runs `start` from the event loop and keeps the loop running until `done` holds (and a few
// ticks more); returns the longest time in milliseconds between two ticks of a 1 ms timer.
double longest_stall(const std::function<void()>& start, const std::function<bool()>& done)
{
    QEventLoop loop;
    QElapsedTimer clock;
    double longest = 0;
    double last = 0;
    int after = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.callOnTimeout([&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, now - last);
        last = now;
        if (done() && ++after >= ticks_after_done)
            loop.quit();
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        ticker.start(1);
        start();
    });
    loop.exec();
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication qt(argc, argv);
    char run_template[] = "/tmp/tarnel_gui_stall_bench_XXXXXX";
    const std::string run_dir = mkdtemp(run_template);
    const std::string history_dir = run_dir + "/history";
    fs::create_directories(history_dir);
    fill_history(history_dir);

    fs::create_directories(run_dir + "/certificates");
    const TestCertificates certificates = make_test_certificates(run_dir + "/certificates");
    TestHttpServer site(certificates);
    const std::string cover = jpeg(320, 200);
    const std::string comments_xml = comment_file();
    std::string search_json;
    site.server().Get("/x/web-interface/wbi/search/all/v2",
                      [&](const httplib::Request&, httplib::Response& response) {
                          response.set_content(search_json, "application/json");
                      });
    site.server().Get(R"(/bfs/.*)", [&](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(cover_delay);
        response.set_content(cover, "image/jpeg");
    });
    site.server().Get("/x/web-interface/view",
                      [](const httplib::Request&, httplib::Response& response) {
                          response.set_content(R"({"code":0,"data":{"cid":62131,"title":"弹幕"}})",
                                               "application/json");
                      });
    site.server().Get("/62131.xml", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(comments_xml, "text/xml");
    });
    site.start();
    search_json = search_answer(site.base_url().substr(std::string("https:").size()));
    Endpoints here = load_run_directory_endpoints(run_dir);
    here.content = "file://" + run_dir + "/Content/";
    here.video_api = here.video_web = here.video_comment = site.base_url();
    here.ca_file = certificates.ca_file;

    double search_ms = 0;
    double comments_ms = 0;
    double history_ms = 0;
    bool complete = false;
    {
        QtUiKit kit(program_window_forms());
        Application app(kit, run_dir, here);
        app.set_paths(make_app_paths(run_dir));
        app.open_main_window();
        MainWindow& window = *app.main_window();
        window.navigate(1);

        window.video_site_tabs().show(2);
        kit.edit_box(keyword_box).set_text("洛天依");
        // A load is over when its button is enabled again, whatever it found.
        search_ms = longest_stall([&] { click(search_button); },
                                  [&] { return kit.button(search_button).enabled(); });

        window.video_site_tabs().show(4);
        kit.edit_box(comment_address).set_text("BV1xx411c7mD");
        comments_ms = longest_stall([&] { click(comment_button); },
                                    [&] { return kit.button(comment_button).enabled(); });

        window.navigate(4);
        std::unique_ptr<HistoryList> history;
        history_ms = longest_stall(
            [&] {
                history = std::make_unique<HistoryList>(kit, app.tips(), app.workers(), history_dir,
                                                        app.paths().icon_dir);
            },
            [&] { return kit.row_list(history_list).row_count() == history_entries; });
        complete = kit.row_list(search_results_list).row_count() == search_results &&
                   kit.forms()
                           .page_form<Ui::VideoSitePage>("页面_视频")
                           ->列表框_弹幕解析->model()
                           ->rowCount() == comments;
        window.navigate(0);
    }
    fs::remove_all(run_dir);

    std::printf("longest time the window thread stays away from its event loop:\n");
    std::printf("%-58s %10.1f ms\n", "search, 20 results, covers after 200 ms each", search_ms);
    std::printf("%-58s %10.1f ms\n", "comment page, 10,000 comments", comments_ms);
    std::printf("%-58s %10.1f ms\n", "download history, 100,000 entries", history_ms);
    std::printf("ratio gui_stall_search tarnel/frame_16ms %.2f\n", search_ms / frame_ms);
    std::printf("ratio gui_stall_comments_10k tarnel/frame_16ms %.2f\n", comments_ms / frame_ms);
    std::printf("ratio gui_stall_history_100k tarnel/frame_16ms %.2f\n", history_ms / frame_ms);
    return complete ? EXIT_SUCCESS : EXIT_FAILURE;
}
