// How long a preview takes to start: from the music list's row event (a double click on the real
// main window, offscreen, with the audio library already started) to the first audio position
// above zero, against the mpv program started with "--no-video --ao=null" on the same address
// (its start-up included), for a local MP3 served over HTTP on 127.0.0.1. mpv's position is read
// through its JSON IPC socket. Prints the medians and the ratio of ours to mpv's.
#include "app/application.h"
#include "app/main_window.h"
#include "app/windows/program_windows.h"
#include "kit/qt/qt_ui_kit.h"
#include "music/audio_engine.h"
#include "music/preview_player.h"
#include "offscreen_application.h"
#include "services/endpoints.h"
#include "support/test_audio.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int rounds = 10;
constexpr const char* music_list = "列表框_音乐解析";
// Past this a start counts as failed.
constexpr auto give_up = std::chrono::seconds(20);

double milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Double-clicks the first row of the music list as the user does.
void double_click_first_row()
{
    QTreeView* view = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = window->findChild<QTreeView*>(QString::fromUtf8(music_list)))
            view = found;
    }
    view->doItemsLayout();
    const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
}

// Sends the row event from the event loop and keeps the loop running until `started` holds,
// checked every millisecond; the time from the event to then, or a negative time on failure.
double time_to_start(const std::function<bool()>& started)
{
    QEventLoop loop;
    Clock::time_point sent;
    bool ok = false;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.callOnTimeout([&] {
        ok = started();
        if (ok || Clock::now() - sent > give_up)
            loop.quit();
    });
    QTimer::singleShot(0, [&] {
        sent = Clock::now();
        double_click_first_row();
        check.start(1);
    });
    loop.exec();
    const double elapsed = milliseconds_since(sent);
    return ok ? elapsed : -1;
}

// A line-oriented reader of mpv's IPC socket.
class MpvSocket
{
public:
    explicit MpvSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~MpvSocket() { close(fd_); }
    MpvSocket(const MpvSocket&) = delete;
    MpvSocket& operator=(const MpvSocket&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& line)
    {
        return write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    // The next line; false when the socket closed.
    bool read_line(std::string& line)
    {
        for (;;) {
            const auto end = pending_.find('\n');
            if (end != std::string::npos) {
                line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return true;
            }
            char chunk[4096];
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got <= 0)
                return false;
            pending_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
    bool connected_ = false;
    std::string pending_;
};

// The value of a "time-pos" property event line; a negative value for any other line.
double time_pos_of(const std::string& line)
{
    if (line.find("\"name\":\"time-pos\"") == std::string::npos)
        return -1;
    const auto data = line.find("\"data\":");
    return data == std::string::npos ? -1 : std::atof(line.c_str() + data + 7);
}

// Starts mpv on `url` and reads its position until it is above zero; the time from the start
// of the process to then, or a negative time on failure. The process is ended afterwards.
double mpv_time_to_start(const std::string& url, const std::string& socket_path)
{
    fs::remove(socket_path);
    const std::vector<std::string> arguments = {
        "mpv",       "--no-config",    "--no-video",
        "--ao=null", "--really-quiet", "--input-ipc-server=" + socket_path,
        url};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    double elapsed = -1;
    for (;;) {
        MpvSocket ipc(socket_path);
        if (ipc.connected()) {
            ipc.send(R"({"command":["observe_property",1,"time-pos"]})"
                     "\n");
            std::string line;
            while (ipc.read_line(line)) {
                if (time_pos_of(line) > 0) {
                    elapsed = milliseconds_since(start);
                    break;
                }
            }
            break;
        }
        if (Clock::now() - start > give_up || waitpid(pid, nullptr, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication qt(argc, argv);
    char run_template[] = "/tmp/tarnel_music_start_bench_XXXXXX";
    const std::string run_dir = mkdtemp(run_template);
    fs::create_directories(run_dir + "/lib");
    fs::create_symlink(audio_library_path(), run_dir + "/lib/libbass.so");

    TestAudio audio;
    audio.make({"preview.mp3", 30.0, 44100, 2});
    const std::string url = audio.url("preview.mp3");
    Endpoints here = load_run_directory_endpoints(run_dir);
    here.content = "file://" + run_dir + "/Content/";

    std::vector<double> ours;
    std::vector<double> theirs;
    bool ok = true;
    {
        QtUiKit kit(program_window_forms());
        Application app(kit, run_dir, here);
        app.set_paths(make_app_paths(run_dir));
        app.open_main_window();
        MainWindow& window = *app.main_window();
        window.navigate(2);
        PreviewPlayer& player = *window.preview_player();
        AudioEngine& engine = app.audio_engine();
        ok = player.audio_ready();
        kit.column_list(music_list).insert_row({"", "preview", "someone", url}, 50);
        const auto playing = [&] {
            const std::uint32_t channel = player.channel();
            return channel != 0 && engine.position(channel) > 0;
        };
        // Each round runs both, in turn, so a change in the machine's load reaches both alike.
        for (int round = 0; ok && round < rounds; ++round) {
            ours.push_back(time_to_start(playing));
            theirs.push_back(mpv_time_to_start(url, run_dir + "/mpv.socket"));
            ok = ours.back() >= 0 && theirs.back() >= 0;
        }
        window.navigate(0);
    }
    fs::remove_all(run_dir);
    if (!ok) {
        std::printf("a preview did not start (FAILED)\n");
        return EXIT_FAILURE;
    }
    std::printf("from the row event to the first audio position, local MP3 over HTTP, median of "
                "%d:\n",
                rounds);
    std::printf("%-44s %8.1f ms\n", "tarnel (audio library loaded)", median(ours));
    std::printf("%-44s %8.1f ms\n", "mpv --no-video --ao=null (a new process)", median(theirs));
    std::printf("ratio music_first_position tarnel/mpv %.3f\n", median(ours) / median(theirs));
    return EXIT_SUCCESS;
}
