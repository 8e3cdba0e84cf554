#include "data/md5.h"
#include "home/home_content.h"
#include "support/main_window_test.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>

namespace {

// An updater that records the arguments it was started with; it ignores the polite request to
// stop, as a stubborn updater would.
std::string recording_updater(const std::filesystem::path& record)
{
    // Written aside and renamed, so the record appears only once it holds the arguments.
    return "#!/bin/sh\ntrap '' TERM\necho \"$@\" > '" + record.string() + ".part' && mv '" +
           record.string() + ".part' '" + record.string() + "'\n";
}

// Records every place the inside of a window named `name` (without its frame) moves to.
class WindowMoves : public QObject
{
public:
    explicit WindowMoves(const char* name) : name_(QString::fromUtf8(name))
    {
        QApplication::instance()->installEventFilter(this);
    }

    std::vector<QPoint> places;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Move && window && window->isWindow() &&
            window->objectName() == name_)
            places.push_back(window->geometry().topLeft());
        return false;
    }

private:
    QString name_;
};

} // namespace

// The start-up window is where its slide starts before it is first drawn, and then moves only
// towards its place in the middle of the screen: it never shows there first and jumps away.
TEST_F(MainWindowTest, TheStartupWindowSlidesInWithoutAJump)
{
    Application& app = make_application(content_.http_base());
    WindowMoves moves("Initialize");
    ASSERT_TRUE(app.start());
    QWidget* startup = top_level("Initialize");
    ASSERT_NE(startup, nullptr);
    const QPoint shown_at = startup->geometry().topLeft();
    QRect centred(QPoint(), startup->size());
    centred.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    const QPoint home = centred.topLeft();
    moves.places.clear(); // those of its placing before it was shown
    ASSERT_TRUE(wait_until([] { return top_level("Tarnel") != nullptr; }, 30000));

    EXPECT_EQ(shown_at, home + QPoint(0, -300));
    ASSERT_FALSE(moves.places.empty());
    EXPECT_EQ(moves.places.back(), home);
    QPoint before = shown_at;
    for (const QPoint& place : moves.places) {
        EXPECT_EQ(place.x(), home.x());
        EXPECT_GE(place.y(), before.y());
        before = place;
    }
}

TEST_F(MainWindowTest, CurrentVersionRunsTheStagesAndOpensTheMainWindow)
{
    Application& app = make_application(content_.http_base());
    // An earlier run's partial stream, which no download row owns any more.
    const auto leftover = run_.path() / "Data/Video/视频/temp/1.mp4.aria2";
    std::filesystem::create_directories(leftover.parent_path());
    std::ofstream(leftover) << "control";
    ASSERT_TRUE(app.start());
    QWidget* startup = top_level("Initialize");
    ASSERT_NE(startup, nullptr);

    // The stages run inside the start-up window's own event handling: watch its status label
    // from a timer, which keeps firing while they pump events.
    std::vector<std::string> statuses;
    QTimer watcher;
    watcher.callOnTimeout([&] {
        if (!top_level("Initialize"))
            return;
        const std::string status = kit_->label("标签_状态").text();
        if (!status.empty() && (statuses.empty() || statuses.back() != status))
            statuses.push_back(status);
        if (status == "正在初始化程序.....")
            save_screenshot(startup, "startup_window");
    });
    watcher.start(0);
    ASSERT_TRUE(wait_until([] { return top_level("Tarnel") != nullptr; }, 30000));
    EXPECT_TRUE(wait_until([] { return top_level("Initialize") == nullptr; }, 3000));
    watcher.stop();

    // The dots grow to eleven and start again, then each stage says what it does.
    const auto position = [&](const std::string& status) {
        return std::find(statuses.begin(), statuses.end(), status) - statuses.begin();
    };
    const std::vector<std::string> in_order = {"正在初始化程序.",      "正在初始化程序...........",
                                               "正在读取首页轮播数据", "首页轮播数据加载完成",
                                               "正在读取首页图文数据", "首页图文数据加载完成",
                                               "正在加载资源更新"};
    for (std::size_t i = 0; i < in_order.size(); ++i) {
        EXPECT_LT(position(in_order[i]), static_cast<long>(statuses.size())) << in_order[i];
        if (i > 0) {
            EXPECT_LT(position(in_order[i - 1]), position(in_order[i])) << in_order[i];
        }
    }

    for (const char* dir : {"Data/Cover", "Data/Barrage", "Data/Video", "Data/Wallpaper",
                            "Data/Music", "Configuration"})
        EXPECT_TRUE(std::filesystem::is_directory(run_.path() / dir)) << dir;
    EXPECT_FALSE(std::filesystem::exists(leftover.parent_path()));
    EXPECT_GE(content_.requests("values/version.txt"), 1);
    EXPECT_EQ(content_.requests("functions/Get_Advertising/1.txt"), 1);
    EXPECT_EQ(content_.requests("functions/Get_Advertising/2.txt"), 1);
    EXPECT_EQ(content_.requests("tarnel/update/up.html"), 1);
    EXPECT_NE(file_text(run_.path() / "Configuration/Update.ini").find("Date="), std::string::npos);

    // The bundled carousel has three items: a 97-pixel switch bar centred on 390.
    EXPECT_EQ(app.carousel_items().size(), 3u);
    EXPECT_EQ(kit_->toolbar("工具条_轮播切换组").button_count(), 3);
    const KitRect bar = kit_->control("工具条_轮播切换组").rect();
    EXPECT_EQ(bar.width, 97);
    EXPECT_EQ(bar.left + bar.width / 2, 390);
    EXPECT_EQ(kit_->row_list("列表框_图文广告").row_count(),
              static_cast<int>(app.picture_text_items().size()));
    EXPECT_FALSE(app.picture_text_items().empty());
}

TEST_F(MainWindowTest, UpdaterHandOverOpensNoWindow)
{
    struct Case
    {
        const char* name;
        bool reachable;
        bool md5_matches;
        bool updater_installed;
        bool updater_started;
    };
    const Case cases[] = {
        {"older version downloads and starts the updater", true, true, false, true},
        {"a download with the wrong MD5 is neither written nor started", true, false, false, false},
        {"an unreachable service vouches for no installed updater", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        const auto record = scratch / "arguments";
        const std::string updater = recording_updater(record);
        const auto installed = run_.path() / "UpDate";
        std::filesystem::remove(installed);
        if (c.updater_installed) {
            std::ofstream(installed) << updater;
            std::filesystem::permissions(installed, std::filesystem::perms::owner_all);
        }
        content_.put("values/version.txt", "1.0.2110.0\n");
        content_.put("values/updateurl.txt", "download/UpDate");
        content_.put("download/UpDate", updater);
        content_.put("functions/Get_Update/_.txt",
                     c.md5_matches ? md5_hex(updater) : md5_hex("something else"));

        // The error box of a failed hand-over is modal: close it as soon as it shows.
        QTimer closer;
        closer.callOnTimeout([] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->close();
        });
        closer.start(50);
        Application& app =
            make_application(c.reachable ? content_.http_base() : "http://127.0.0.1:1/");
        EXPECT_FALSE(app.start());
        EXPECT_EQ(top_level("Initialize"), nullptr);
        EXPECT_EQ(top_level("Tarnel"), nullptr);
        EXPECT_EQ(wait_until([&] { return std::filesystem::exists(record); }, 3000),
                  c.updater_started);
        if (c.updater_started) {
            EXPECT_EQ(file_text(record), "Automatic\n");
        }
        EXPECT_EQ(std::filesystem::exists(installed), c.updater_installed || c.updater_started);
    }
}
