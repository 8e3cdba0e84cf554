// Lists a generated 10,000-comment file on the comment page of the real main window (Qt's
// offscreen platform) and scans the same file with bare PCRE2, and prints the figures and the
// ratio of the page's time to the bare scan's.
#include "app/application.h"
#include "app/main_window.h"
#include "app/windows/program_windows.h"
#include "kit/qt/qt_ui_kit.h"
#include "ui_VideoSitePage.h"
#include "videosite/comment_page.h"
#include "videosite/video_site_tabs.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <pcre2.h>
#include <string>
#include <string_view>

namespace {

constexpr int comments = 10000;
constexpr int runs = 7;
// Each `.*?` is lazy, so every group takes the first place that fits. For the comment with i = 1,
// group 1 is "37.07919", group 2 is the colour "16711680", group 3 is the ten-digit "1519733650",
// and group 4 is the text before "</d>".
constexpr const char* comment_pattern = R"(<d p=.*?(\d*\.\d*).*?(\d{4,8}).*?(\d{10}).*?>(.*?)</d>)";

const char* const phrases[] = {"真第一",           "五分钟前", "惊呆了！", "这要吹多长时间",
                               "233333333",        "前方高能", "awsl",     "哈哈哈哈哈哈",
                               "&lt;3 &amp; 泪目", "???"};
// "255" has only three digits, so group 2 of the pattern skips it. With i = 3, group 2 takes the
// first eight digits of "1519733772", and group 3 takes the last field, "4349604075".
const char* const colours[] = {"16777215", "16711680", "65280", "255", "16776960", "4546550"};

// A comment file shaped like the site's: a header, then one "d" element per comment.
std::string comment_file()
{
    std::string file = R"(<?xml version="1.0" encoding="UTF-8"?><i><chatserver>chat.bilibili.com)"
                       R"(</chatserver><chatid>146044693</chatid><mission>0</mission>)"
                       R"(<maxlimit>10000</maxlimit><state>0</state><realname>0</realname>)"
                       R"(<source>k-v</source>)";
    for (int i = 0; i < comments; ++i) {
        char moment[32];
        // %05d pads the fraction. With i = 1 this gives (37 % 3600).(7919 % 100000) = "37.07919".
        std::snprintf(moment, sizeof moment, "%d.%05d", (i * 37) % 3600, (i * 7919) % 100000);
        // Colours cycle every 6 comments and phrases every 10, so the same pairing comes back
        // every 30 comments.
        file += std::string("<d p=\"") + moment + ",1,25," + colours[i % 6] + "," +
                std::to_string(1519733589 + i * 61) + ",0,d286a97b," +
                std::to_string(4349604072LL + i) + "\">" + phrases[i % 10] + " 第" +
                std::to_string(i) + "条</d>";
    }
    return file + "</i>";
}

// Best time of several runs, in milliseconds.
double best_ms(const std::function<void()>& work)
{
    // Any real run time is smaller than this, so the first run always sets the best.
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        // The minimum of several runs is kept, not the mean.
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

// The group lengths are added up here and printed as a checksum, so the scan's results are used.
std::size_t sink = 0;

// The bare scan: compile with JIT, then match every comment, checking UTF-8 once, and take the
// four groups as views of the file.
void pcre2_scan(const std::string& file)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(comment_pattern), PCRE2_ZERO_TERMINATED,
        PCRE2_UTF | PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_DOTALL, &error, &offset, nullptr);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(file.data());
    // The first match checks that the whole subject is valid UTF-8. Later matches pass
    // PCRE2_NO_UTF_CHECK because the subject never changes.
    std::uint32_t options = 0;
    PCRE2_SIZE start = 0;
    while (pcre2_match(code, subject, file.size(), start, options, data, nullptr) > 0) {
        options = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        // Group n's start and end sit at ovector[2n] and ovector[2n+1]. All four groups are
        // mandatory, so each one is set on a match.
        for (int group = 1; group <= 4; ++group)
            sink += std::string_view(file.data() + ovector[2 * group],
                                     ovector[2 * group + 1] - ovector[2 * group])
                        .size();
        // The next search starts where this match ended. A match always spans at least "<d p=" and
        // "</d>", so start always moves forward.
        start = ovector[1];
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is read when QApplication is built, so this must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // mkdtemp replaces the X's in this writable array in place.
    char run_template[] = "/tmp/tarnel_comment_bench_XXXXXX";
    const std::string run_dir = mkdtemp(run_template);

    int listed = 0;
    double page_ms = 0;
    double drawn_ms = 0;
    {
        QtUiKit kit(program_window_forms());
        Endpoints endpoints = load_run_directory_endpoints(run_dir);
        endpoints.content = "file://" + run_dir + "/Content/";
        Application app(kit, run_dir, std::move(endpoints));
        app.set_paths(make_app_paths(run_dir));
        app.open_main_window();
        app.main_window()->navigate(1);
        app.main_window()->video_site_tabs().show(4);
        CommentPage& page = *app.main_window()->comment_page();
        const std::string file = comment_file();

        // Only the parse and the filling of the list are timed here; layout and painting wait for
        // the event loop.
        page_ms = best_ms([&] { page.show_comments(file); });
        // The same, until the window has laid the list out and drawn it.
        drawn_ms = best_ms([&] {
            page.show_comments(file);
            // Running the pending events brings layout and painting into the timed run.
            QApplication::processEvents();
        });
        // The row count comes from the last run. It must equal `comments` for the exit status at
        // the end to be success.
        listed = kit.forms()
                     .page_form<Ui::VideoSitePage>("页面_视频")
                     ->列表框_弹幕解析->model()
                     ->rowCount();
        const double scan_ms = best_ms([&] { pcre2_scan(file); });

        std::printf("comment file: %d comments, %.2f MB\n", comments, double(file.size()) / 1e6);
        std::printf("%-44s %10.2f ms\n", "comment page: parse to list filled", page_ms);
        std::printf("%-44s %10.2f ms\n", "comment page: parse to list drawn", drawn_ms);
        std::printf("%-44s %10.2f ms\n", "bare PCRE2 scan", scan_ms);
        std::printf("rows listed: %d (checksum %zu)\n", listed, sink);
        // The ratio uses the filled-list time, not the drawn time.
        std::printf("ratio comment_list_10k tarnel/pcre2_scan %.2f\n", page_ms / scan_ms);
        app.main_window()->navigate(0);
    }
    // The application and window were destroyed at the end of the block above, before their run
    // directory is removed here.
    std::filesystem::remove_all(run_dir);
    return listed == comments ? EXIT_SUCCESS : EXIT_FAILURE;
}
