// The window definitions, default skins, icons and bundled content: every control the program
// addresses exists with the class the window kit expects, the skins parse, every referenced file
// exists, the content answers match their pictures, and the update page matches the bundled files.
// The last test saves screenshots of every page into "screenshots/" for a look check.

#include "app/window_skins.h"
#include "app/windows/program_windows.h"
#include "data/version.h"
#include "kit/qt/qt_ui_kit.h"
#include "support/qt_test_application.h"
#include "support/test_paths.h"
#include "videosite/video_site_tabs.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Goes two directories up from the test data folder; for example, <root>/tests/data gives <root>.
QString source_dir()
{
    const auto data = std::filesystem::path(TARNEL_TEST_DATA_DIR);
    return QString::fromStdString(data.parent_path().parent_path().string());
}

QString resources_dir()
{
    return source_dir() + "/resources";
}

// The tests' programs lie in <build>/tests and the program's run directory is <build>/bin.
QString run_dir()
{
    // cleanPath folds the "..", so <build>/tests/../bin becomes <build>/bin.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin");
}

// Returns an empty array when the file can't be opened, so callers that assert non-empty content
// are the ones that catch a missing file.
QByteArray read_all(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString md5_upper(const QByteArray& bytes)
{
    // Uppercase hex, the form the content answers and the update page use for their MD5 values.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// Collects the warnings Qt prints while alive: the style-sheet parser and the window loader report
// what they cannot understand this way.
class Warnings
{
public:
    Warnings()
    {
        // The list is static and shared, so it is emptied here to keep messages from an earlier
        // instance out of this one's result.
        messages().clear();
        // The previous handler is kept so the destructor can put it back; copying is deleted
        // because a copy would restore the handler a second time.
        previous_ = qInstallMessageHandler(&Warnings::handle);
    }
    ~Warnings() { qInstallMessageHandler(previous_); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    // Hands over everything collected so far and leaves the list empty for the next take().
    QStringList take() { return std::exchange(messages(), {}); }

private:
    // A function-local static, because Qt calls the handler as a free function with no instance to
    // store messages in.
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Warnings, critical and fatal messages are recorded; debug and info messages are dropped.
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages().append(message);
    }

    QtMessageHandler previous_ = nullptr;
};

class QtEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Widgets can only be built once a Qt application exists, so this runs before any test.
        ensure_qt_application();
        // Makes "skin:" paths in style sheets and window definitions resolve under resources/Skin.
        QDir::addSearchPath("skin", resources_dir() + "/Skin");
    }
};

// Registered during static initialisation; gtest keeps the environment and calls its SetUp before
// the first test.
[[maybe_unused]] testing::Environment* const qt_environment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

// The window as the program builds it, from its forms.
std::unique_ptr<QWidget> load_window(const QString& name)
{
    // The built window is held in a unique_ptr, so it is deleted when the test drops it.
    return std::unique_ptr<QWidget>(program_window_forms().build(name.toStdString()));
}

// The window definitions scripts/make_windows.py writes, one per window or page.
QStringList window_definitions()
{
    QStringList texts;
    // Only *.ui files directly in that folder are read, because the iterator is not told to
    // descend into subfolders.
    QDirIterator files(source_dir() + "/src/app/windows", {"*.ui"}, QDir::Files);
    while (files.hasNext())
        texts.append(QString::fromUtf8(read_all(files.next())));
    return texts;
}

template <typename T> T* child(QWidget& window, const char* name)
{
    // findChild searches every descendant and returns the first match or null, which is why
    // expect_controls also checks that each name is unique.
    return window.findChild<T*>(QString::fromUtf8(name));
}

// --- The controls the program addresses ---

struct Control
{
    const char* name;
    const char* cls;
    // When null, the control is only checked for existence and class, and page is ignored.
    const char* tab = nullptr; // the tab control whose page holds it
    // Index of the page within the tab control named by tab.
    int page = -1;
};

const Control start_controls[] = {
    {"窗口EX1", "QWidget"},    {"标签_状态", "QLabel"},  {"图片框_版本图", "QLabel"},
    {"图片框_Logo", "QLabel"}, {"标签_状态1", "QLabel"}, {"标签_状态2", "QLabel"},
};

const Control main_controls[] = {
    {"窗口EX1", "QWidget"},
    {"工具条_导航", "QFrame"},
    {"选择夹_页面", "QTabWidget"},
    {"分组框_弹出提示", "QGroupBox"},
    // Home
    {"图片框_轮播图", "QLabel", "选择夹_页面", 0},
    {"分组框_广告标题", "QGroupBox", "选择夹_页面", 0},
    {"工具条_轮播切换组", "QFrame", "选择夹_页面", 0},
    {"列表框_图文广告", "IconList", "选择夹_页面", 0},
    // Video site
    {"选择夹_Bilibili", "QTabWidget", "选择夹_页面", 1},
    {"选择夹_个人页面", "QTabWidget", "选择夹_Bilibili", 0},
    {"选择夹_登录方式", "QTabWidget", "选择夹_个人页面", 0},
    {"分组框_扫码登录", "QGroupBox", "选择夹_登录方式", 0},
    {"图片框_登录二维码", "QLabel", "选择夹_登录方式", 0},
    {"标签_点击刷新二维码", "QLabel", "选择夹_登录方式", 0},
    {"编辑框_帐号登录_帐号", "QLineEdit", "选择夹_登录方式", 1},
    {"编辑框_帐号登录_密码", "QLineEdit", "选择夹_登录方式", 1},
    {"按钮_帐号登录_登录", "QPushButton", "选择夹_登录方式", 1},
    {"分组框_个人资料", "QGroupBox", "选择夹_个人页面", 1},
    {"图片框_个人资料_头像", "QLabel", "选择夹_个人页面", 1},
    {"标签_个人资料_昵称", "QLabel", "选择夹_个人页面", 1},
    {"标签_个人资料_等级", "QLabel", "选择夹_个人页面", 1},
    {"标签_个人资料_经验", "QLabel", "选择夹_个人页面", 1},
    {"进度条_个人资料_经验", "QProgressBar", "选择夹_个人页面", 1},
    {"分组框_个人资料_硬币", "QGroupBox", "选择夹_个人页面", 1},
    {"图片_个人资料_手机验证", "QLabel", "选择夹_个人页面", 1},
    {"图片_个人资料_邮箱验证", "QLabel", "选择夹_个人页面", 1},
    {"标签_个人资料_节操", "QLabel", "选择夹_个人页面", 1},
    {"标签_个人资料_节操1", "QLabel", "选择夹_个人页面", 1},
    {"进度条_个人资料_节操", "QProgressBar", "选择夹_个人页面", 1},
    {"组合框_个人资料_日志类型", "QComboBox", "选择夹_个人页面", 1},
    {"列表框_个人资料_日志", "ColumnList", "选择夹_个人页面", 1},
    {"按钮_个人资料_保存信息", "QPushButton", "选择夹_个人页面", 1},
    {"按钮_个人资料_清除信息", "QPushButton", "选择夹_个人页面", 1},
    {"编辑框_视频解析_地址", "QLineEdit", "选择夹_Bilibili", 1},
    {"按钮_视频解析_解析", "QPushButton", "选择夹_Bilibili", 1},
    {"列表框_视频解析", "ColumnList", "选择夹_Bilibili", 1},
    {"标签_视频解析_标题", "QLabel", "选择夹_Bilibili", 1},
    {"编辑框_视频解析_描述", "QPlainTextEdit", "选择夹_Bilibili", 1},
    {"图片框_视频解析_封面", "QLabel", "选择夹_Bilibili", 1},
    {"工具条_视频信息", "QFrame", "选择夹_Bilibili", 1},
    {"工具条_视频品质", "QFrame", "选择夹_Bilibili", 1},
    {"工具条_音频品质", "QFrame", "选择夹_Bilibili", 1},
    {"编辑框_视频搜索_关键字", "QLineEdit", "选择夹_Bilibili", 2},
    {"按钮_视频搜索_搜索", "QPushButton", "选择夹_Bilibili", 2},
    {"列表框_视频搜索_结果", "IconList", "选择夹_Bilibili", 2},
    {"标签_页码显示", "QLabel", "选择夹_Bilibili", 2},
    {"编辑框_视频搜索_跳转页码", "QLineEdit", "选择夹_Bilibili", 2},
    {"按钮_视频搜索_跳转", "QPushButton", "选择夹_Bilibili", 2},
    {"进度条_搜索进度", "QProgressBar", "选择夹_Bilibili", 2},
    {"编辑框_封面解析_地址", "QLineEdit", "选择夹_Bilibili", 3},
    {"按钮_封面解析_解析", "QPushButton", "选择夹_Bilibili", 3},
    {"图片_封面解析_封面", "QLabel", "选择夹_Bilibili", 3},
    {"编辑框_封面解析_视频描述", "QPlainTextEdit", "选择夹_Bilibili", 3},
    {"标签_封面解析_上传时间", "QLabel", "选择夹_Bilibili", 3},
    {"标签_封面解析_视频标题", "QLabel", "选择夹_Bilibili", 3},
    {"图片框_封面解析_作者头像", "QLabel", "选择夹_Bilibili", 3},
    {"标签_封面解析_作者昵称", "QLabel", "选择夹_Bilibili", 3},
    {"按钮_封面解析_保存", "QPushButton", "选择夹_Bilibili", 3},
    {"按钮_封面解析_打开目录", "QPushButton", "选择夹_Bilibili", 3},
    {"编辑框_弹幕解析_地址", "QLineEdit", "选择夹_Bilibili", 4},
    {"按钮_弹幕解析_解析", "QPushButton", "选择夹_Bilibili", 4},
    {"标签_弹幕解析_标题", "QLabel", "选择夹_Bilibili", 4},
    {"分组框_弹幕数量", "QGroupBox", "选择夹_Bilibili", 4},
    {"列表框_弹幕解析", "ColumnList", "选择夹_Bilibili", 4},
    {"按钮_弹幕解析_保存", "QPushButton", "选择夹_Bilibili", 4},
    {"按钮_弹幕解析_打开目录", "QPushButton", "选择夹_Bilibili", 4},
    // Music
    {"组合框_音乐解析_解析接口", "QComboBox", "选择夹_页面", 2},
    {"组合框_音乐解析_解析类型", "QComboBox", "选择夹_页面", 2},
    {"编辑框_音乐解析_Input", "QLineEdit", "选择夹_页面", 2},
    {"按钮_音乐解析_解析", "QPushButton", "选择夹_页面", 2},
    {"列表框_音乐解析", "ColumnList", "选择夹_页面", 2},
    {"分组框_音乐解析_音乐试听", "QGroupBox", "选择夹_页面", 2},
    {"图片框_试听_封面", "QLabel", "选择夹_页面", 2},
    {"标签_试听_歌名", "QLabel", "选择夹_页面", 2},
    {"标签_试听_歌词", "QLabel", "选择夹_页面", 2},
    {"按钮_试听_播放暂停", "QPushButton", "选择夹_页面", 2},
    {"按钮_试听_上一首", "QPushButton", "选择夹_页面", 2},
    {"按钮_试听_下一首", "QPushButton", "选择夹_页面", 2},
    {"滑块条_试听_进度", "QSlider", "选择夹_页面", 2},
    {"标签_试听_时间", "QLabel", "选择夹_页面", 2},
    {"按钮_试听_音量", "QPushButton", "选择夹_页面", 2},
    {"滑块条_音量", "QSlider", "选择夹_页面", 2},
    {"图片框_跳动", "QLabel", "选择夹_页面", 2},
    // Wallpapers
    {"组合框_壁纸解析_分类", "QComboBox", "选择夹_页面", 3},
    {"列表框_壁纸", "IconList", "选择夹_页面", 3},
    {"标签_壁纸加载状态", "QLabel", "选择夹_页面", 3},
    // Downloads
    {"选择夹_下载项目", "QTabWidget", "选择夹_页面", 4},
    {"标签_下载速度", "QLabel", "选择夹_下载项目", 0},
    {"列表框_下载列表", "IconList", "选择夹_下载项目", 0},
    {"列表框_历史任务", "ColumnList", "选择夹_下载项目", 1},
};

// For each control, checks that it exists and that its exact class name matches. A subclass such
// as IconList must report its own name, not a base class. The name must also be unique so lookups
// by name are unambiguous, and, when a tab is given, that page must hold the control at any depth.
void expect_controls(QWidget& window, const char* window_name, const Control* begin,
                     const Control* end)
{
    for (const Control* control = begin; control != end; ++control) {
        SCOPED_TRACE(std::string(window_name) + " / " + control->name);
        QWidget* widget = child<QWidget>(window, control->name);
        // ASSERT stops this control's checks on a null widget, so the class check never
        // dereferences null.
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), control->cls);
        EXPECT_EQ(window.findChildren<QWidget*>(QString::fromUtf8(control->name)).size(), 1);
        if (control->tab == nullptr)
            continue;
        auto* tab = child<QTabWidget>(window, control->tab);
        ASSERT_NE(tab, nullptr);
        // Checked before widget(page), so a bad page index fails the test rather than yielding a
        // null page.
        ASSERT_LT(control->page, tab->count());
        EXPECT_TRUE(tab->widget(control->page)->isAncestorOf(widget));
    }
}

TEST(WindowDefinitions, EveryAddressedControlExistsWithItsClassOnItsPage)
{
    auto start = load_window("Initialize");
    ASSERT_NE(start, nullptr);
    expect_controls(*start, "Initialize", std::begin(start_controls), std::end(start_controls));
    auto main = load_window("Tarnel");
    ASSERT_NE(main, nullptr);
    expect_controls(*main, "Tarnel", std::begin(main_controls), std::end(main_controls));
    // The preview window is only checked to build.
    EXPECT_NE(load_window("Preview"), nullptr);
}

struct Placement
{
    const char* window;
    const char* name;
    const char* parent;
    QRect rect;
};

TEST(WindowDefinitions, FixedSizesAndPlacements)
{
    // A null parent means the entry is the window itself, which must have a fixed size because its
    // minimum and maximum sizes are equal.
    const Placement placements[] = {
        {"Initialize", "Initialize", nullptr, {0, 0, 690, 470}},
        {"Initialize", "窗口EX1", "Initialize", {0, 0, 690, 470}},
        {"Tarnel", "Tarnel", nullptr, {0, 0, 1000, 710}},
        {"Tarnel", "窗口EX1", "Tarnel", {0, 0, 1000, 710}},
        {"Tarnel", "图片框_轮播图", "页面_首页", {10, 0, 788, 308}},
        {"Tarnel", "分组框_广告标题", "图片框_轮播图", {4, 4, 780, 27}},
        {"Tarnel", "列表框_图文广告", "页面_首页", {10, 316, 788, 154}},
        {"Tarnel", "分组框_弹出提示", "窗口EX1", {385, 10, 230, 60}},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(std::string(placement.window) + " / " + placement.name);
        auto window = load_window(placement.window);
        ASSERT_NE(window, nullptr);
        // An entry may name the window itself, recognised by its object name, instead of one of
        // its children.
        QWidget* widget = window->objectName() == QString::fromUtf8(placement.name)
                              ? window.get()
                              : child<QWidget>(*window, placement.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), placement.rect);
        if (placement.parent)
            EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromUtf8(placement.parent));
        else
            EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
    }
    auto main = load_window("Tarnel");
    auto* bar = child<QWidget>(*main, "工具条_轮播切换组");
    EXPECT_EQ(bar->parentWidget()->objectName(), QString::fromUtf8("图片框_轮播图"));
    // At y = 290 with height 9, the bar ends at 299, inside the 308-high picture that holds it.
    EXPECT_EQ(bar->y(), 290);
    EXPECT_EQ(bar->height(), 9);
    EXPECT_TRUE(child<QWidget>(*main, "分组框_弹出提示")->isHidden());
    EXPECT_EQ(main->windowTitle(), "Tarnel");
}

struct TabTitles
{
    const char* name;
    std::vector<const char*> titles;
};

TEST(WindowDefinitions, TabsAndStaticTexts)
{
    auto main = load_window("Tarnel");
    ASSERT_NE(main, nullptr);
    const TabTitles tabs[] = {
        {"选择夹_页面", {"首页", "视频解析", "音乐解析", "壁纸大全", "下载管理"}},
        {"选择夹_Bilibili", {"个人信息", "视频解析", "视频搜索", "封面解析", "弹幕解析"}},
        {"选择夹_个人页面", {"登录", "个人资料"}},
        {"选择夹_登录方式", {"扫码登录", "帐号登录", "QQ登录"}},
        {"选择夹_下载项目", {"下载列表", "历史任务"}},
    };
    for (const TabTitles& expected : tabs) {
        SCOPED_TRACE(expected.name);
        auto* tab = child<QTabWidget>(*main, expected.name);
        ASSERT_NE(tab, nullptr);
        // The count is asserted first, so titles[i] never reads past the expected list.
        ASSERT_EQ(tab->count(), int(expected.titles.size()));
        for (int i = 0; i < tab->count(); ++i)
            EXPECT_EQ(tab->tabText(i), QString::fromUtf8(expected.titles[i]));
        EXPECT_EQ(tab->currentIndex(), 0);
    }

    // An empty list means the box must start with no entries at all.
    const TabTitles combos[] = {
        {"组合框_个人资料_日志类型", {"硬币日志", "节操日志", "经验日志", "登录日志"}},
        {"组合框_音乐解析_解析类型", {}},
        {"组合框_壁纸解析_分类", {"最新壁纸"}},
        {"组合框_音乐解析_解析接口", {}},
    };
    for (const TabTitles& expected : combos) {
        SCOPED_TRACE(expected.name);
        auto* box = child<QComboBox>(*main, expected.name);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), int(expected.titles.size()));
        for (int i = 0; i < box->count(); ++i)
            EXPECT_EQ(box->itemText(i), QString::fromUtf8(expected.titles[i]));
    }

    // Inputs start out showing their grey hint.
    const std::pair<const char*, const char*> hints[] = {
        {"编辑框_视频解析_地址", "视频链接/AV号/BV号"},
        {"编辑框_封面解析_地址", "视频链接/AV号/BV号"},
        {"编辑框_弹幕解析_地址", "视频链接/AV号/BV号"},
        {"编辑框_视频搜索_关键字", "请输入关键字"},
        {"编辑框_音乐解析_Input", "音乐地址/音乐名称/音乐ID"},
        {"编辑框_帐号登录_帐号", "哔哩哔哩帐号"},
        {"编辑框_帐号登录_密码", "哔哩哔哩密码"},
    };
    for (const auto& [name, hint] : hints) {
        SCOPED_TRACE(name);
        auto* edit = child<QLineEdit>(*main, name);
        ASSERT_NE(edit, nullptr);
        // The hint is the edit's actual text, not a placeholder, shown in grey (C0C0C0) until the
        // program replaces it.
        EXPECT_EQ(edit->text(), QString::fromUtf8(hint));
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
    }
    EXPECT_TRUE(child<QPushButton>(*main, "按钮_试听_播放暂停")->isCheckable());
    EXPECT_TRUE(child<QWidget>(*main, "滑块条_音量")->isHidden());
}

// --- Skins ---

struct Skin
{
    const char* file;
    const char* widget_class;
};

// Pairs each kernel style sheet with the widget class it is parsed against, because selectors and
// properties are checked for that class.
const Skin skins[] = {
    {"ButtonEx.ex", "QPushButton"},
    {"EditboxEx.ex", "QLineEdit"},
    {"MinutesboxEx.ex", "QGroupBox"},
    {"SelectthefolderEx.ex", "QTabWidget"},
    {"SelectthefolderExLogin.ex", "QTabWidget"},
    {"ChoiceboxEx.ex", "QTreeView"},
    {"Progressbar_Video.ex", "QProgressBar"},
    {"Progressbar_Music.ex", "QProgressBar"},
    {"Button_Delete.ex", "QPushButton"},
    {"Button_OpenPath.ex", "QPushButton"},
    {"Button_Suspended.ex", "QPushButton"},
    {"Menu.ex", "QMenu"},
};

QString kernel_skin(const char* file)
{
    return QString::fromUtf8(read_all(resources_dir() + "/Skin/Kernel/" + file));
}

// An unknown class records a test failure but still returns a plain widget, so the caller carries
// on.
std::unique_ptr<QWidget> make_widget(const char* cls)
{
    const QString name = QString::fromLatin1(cls);
    if (name == "QMenu")
        return std::make_unique<QMenu>();
    if (name == "QPushButton")
        return std::make_unique<QPushButton>();
    if (name == "QLineEdit")
        return std::make_unique<QLineEdit>();
    if (name == "QGroupBox")
        return std::make_unique<QGroupBox>();
    if (name == "QTabWidget")
        return std::make_unique<QTabWidget>();
    if (name == "QTreeView")
        return std::make_unique<QTreeView>();
    if (name == "QProgressBar")
        return std::make_unique<QProgressBar>();
    ADD_FAILURE() << "no widget of class " << cls;
    return std::make_unique<QWidget>();
}

// Applies a style sheet to a fresh widget and reports what the parser said about it.
QStringList parse_complaints(const QString& sheet, const char* cls)
{
    // Installed before the widget exists, so complaints raised while it is built are caught as
    // well.
    Warnings warnings;
    auto widget = make_widget(cls);
    widget->setStyleSheet(sheet);
    // ensurePolished applies the sheet and grab() paints the widget, so complaints raised only at
    // paint time are reported too.
    widget->ensurePolished();
    widget->grab();
    // The handler is restored when warnings goes out of scope, after take() has collected the
    // messages.
    return warnings.take();
}

// The skins packed in "ProgressbarEx.ex": header 0D 0F 3E 03, 32-bit little-endian length, zlib.
QStringList unpack_progress_skins()
{
    const QByteArray packed = read_all(resources_dir() + "/Skin/Kernel/ProgressbarEx.ex");
    // Fewer than 8 bytes or a wrong header gives an empty list, which the tests then see as zero
    // sheets.
    if (packed.size() < 8 || !packed.startsWith(QByteArray("\x0D\x0F\x3E\x03", 4)))
        return {};
    // qUncompress expects a 4-byte big-endian size followed by the zlib stream. For example,
    // stored bytes 10 27 00 00 (10000) become 00 00 27 10 in front of the data.
    QByteArray for_qt = packed.mid(4, 4);
    std::reverse(for_qt.begin(), for_qt.end()); // qUncompress wants the length big-endian
    const QByteArray joined = qUncompress(for_qt + packed.mid(8));
    // Rebuilds the little-endian length so the unpacked size can be checked; any mismatch gives an
    // empty list.
    const quint32 length = quint8(packed[4]) | quint8(packed[5]) << 8 | quint8(packed[6]) << 16 |
                           quint32(quint8(packed[7])) << 24;
    if (joined.size() != qsizetype(length))
        return {};
    QStringList sheets;
    // Splitting on each 0x07 byte leaves empty parts between consecutive separators, and these are
    // dropped.
    for (const QByteArray& part : joined.split('\x07'))
        if (!part.isEmpty())
            sheets.append(QString::fromUtf8(part));
    // Each sheet must be separated from the next by a run of seven 0x07 bytes. For example, "A",
    // seven 0x07 bytes, "B" splits into A, six empty parts and B. That leaves 2 sheets and 1 run,
    // which passes; any other run length gives an empty list.
    return joined.count(QByteArray(7, '\x07')) == sheets.size() - 1 ? sheets : QStringList{};
}

void set_skin(QWidget& window, const char* control, const QString& sheet)
{
    // A control that doesn't exist is skipped without any failure.
    if (auto* widget = child<QWidget>(window, control))
        widget->setStyleSheet(sheet);
}

// The skins the main window puts on its controls, and those its pages put on their own.
void apply_skins(QWidget& window)
{
    // main_window_skins() pairs each kernel file with the controls it styles.
    for (const SkinUse& use : main_window_skins()) {
        const QString sheet = kernel_skin(use.file);
        for (const char* control : use.controls)
            set_skin(window, control, sheet);
    }
    set_skin(window, "列表框_视频解析", kernel_skin("ChoiceboxEx.ex"));
    const QStringList progress = unpack_progress_skins();
    // value() gives an empty string when the index is out of range, so a failed unpack sets empty
    // sheets on these bars.
    set_skin(window, "进度条_个人资料_经验", progress.value(4));
    set_skin(window, "进度条_个人资料_节操", progress.value(9));
}

// The tab whose page directly holds `widget` (no other tab page in between), or null.
QTabWidget* holding_tab(QWidget* widget, QWidget** page)
{
    // A QTabWidget keeps its pages inside an internal stack, so a page's grandparent is the tab
    // control. The walk checks each ancestor for that pattern, and indexOf() confirms the ancestor
    // is a page and not some other child. The nearest match wins. The walk ends at the top window,
    // which has no parent.
    for (QWidget* at = widget->parentWidget(); at && at->parentWidget(); at = at->parentWidget()) {
        QWidget* stack = at->parentWidget();
        if (auto* tab = qobject_cast<QTabWidget*>(stack->parentWidget());
            tab && tab->indexOf(at) >= 0) {
            *page = at;
            return tab;
        }
    }
    return nullptr;
}

// Brings `page` of `tab` on screen, with every tab around it on the page that holds it.
void show_page(QTabWidget* tab, QWidget* page)
{
    // Outer tabs are switched first, recursively, so the inner tab is on screen when its own page
    // is chosen.
    QWidget* outer_page = nullptr;
    if (QTabWidget* outer = holding_tab(tab, &outer_page))
        show_page(outer, outer_page);
    tab->setCurrentWidget(page);
    // Lets Qt carry out the show and layout before any geometry is read.
    QApplication::processEvents();
}

bool decorative(const QWidget* widget)
{
    // Unnamed widgets, Qt's internal qt_ widgets and their direct children are not the program's
    // controls and are left out of the checks.
    return widget->objectName().isEmpty() || widget->objectName().startsWith("qt_") ||
           widget->parentWidget()->objectName().startsWith("qt_");
}

// Every named widget lies inside its parent once its page is shown with the program's skins, so
// nothing is cut off.
TEST(WindowDefinitions, ControlsStayInsideTheirParents)
{
    for (const char* name : {"Initialize", "Tarnel"}) {
        auto window = load_window(name);
        ASSERT_NE(window, nullptr);
        // Skins are applied and the window is shown before measuring, because style sheets can
        // change sizes.
        apply_skins(*window);
        window->show();
        QApplication::processEvents();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Direct children of a tab control, such as its bar and stack, are positioned by Qt
            // itself and are skipped.
            if (decorative(widget) || qobject_cast<QTabWidget*>(widget->parentWidget()))
                continue;
            QWidget* page = nullptr;
            if (QTabWidget* tab = holding_tab(widget, &page))
                show_page(tab, page);
            SCOPED_TRACE(widget->objectName().toStdString());
            // The parent's rect() is in its own coordinates, matching the child's geometry(), so
            // the check means fully inside and not cut off.
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
                << "inside " << widget->parentWidget()->objectName().toStdString();
        }
    }
}

TEST(Skins, EveryStyleSheetParses)
{
    for (const Skin& skin : skins) {
        SCOPED_TRACE(skin.file);
        const QString sheet = kernel_skin(skin.file);
        // An empty sheet would also mean an unreadable file, so it must fail here rather than pass
        // as silent parsing.
        ASSERT_FALSE(sheet.isEmpty());
        EXPECT_EQ(parse_complaints(sheet, skin.widget_class), QStringList{});
    }
    const QStringList progress = unpack_progress_skins();
    // Skins 0 to 9: the levels of the experience bar and the steps of the moral bar.
    ASSERT_EQ(progress.size(), 10);
    for (const QString& sheet : progress)
        EXPECT_EQ(parse_complaints(sheet, "QProgressBar"), QStringList{});
    // Building and painting each window must raise no warnings either, covering the window
    // loader's complaints.
    for (const char* window : {"Initialize", "Tarnel", "Preview"}) {
        SCOPED_TRACE(window);
        Warnings warnings;
        auto loaded = load_window(window);
        ASSERT_NE(loaded, nullptr);
        loaded->grab();
        EXPECT_EQ(warnings.take(), QStringList{});
    }
}

// Every picture a style sheet or window definition names is there.
TEST(Skins, EveryReferencedPictureExists)
{
    QStringList sheets;
    for (const Skin& skin : skins)
        sheets.append(kernel_skin(skin.file));
    sheets.append(unpack_progress_skins());
    sheets.append(window_definitions());
    // Captures the path that follows "url(", "<pixmap>" or a "movie" property's "<string>", up to
    // ")" or "<". For example, url(skin:Image/a.png) yields skin:Image/a.png.
    const QRegularExpression reference(R"((?:url\(|<pixmap>|"movie"[^<]*<string>)([^)<]+))");
    int found = 0;
    for (const QString& sheet : sheets) {
        for (const auto& match : reference.globalMatch(sheet)) {
            const QString path = match.captured(1);
            SCOPED_TRACE(path.toStdString());
            QString file = path;
            // "skin:" paths are mapped to resources/Skin by hand; ":/windows/" paths are loaded as
            // they stand.
            if (path.startsWith("skin:"))
                file = resources_dir() + "/Skin/" + path.mid(5);
            EXPECT_TRUE(path.startsWith("skin:") || path.startsWith(":/windows/"));
            EXPECT_FALSE(QImage(file).isNull());
            ++found;
        }
    }
    // Guards against the pattern matching nothing, which would make the loop pass without checking
    // anything.
    EXPECT_GT(found, 10);
}

// --- Icons and pictures ---

TEST(BundledIcons, EveryIconThePagesNameExists)
{
    const char* const icons[] = {
        "Video/Menu/CheckAll.png",
        "Video/Menu/Invert.png",
        "Video/Menu/Cancel.png",
        "Video/Menu/Down.png",
        "Video/Menu/Current.png",
        "Video/Menu/DownAll.png",
        "Search/Menu/Home.png",
        "Search/Menu/Page1.png",
        "Search/Menu/Page2.png",
        "Search/Menu/Back.png",
        "Search/Menu/Watch.png",
        "Search/Menu/Author.png",
        "Search/Menu/Parsing.png",
        "Search/Menu/Cover.png",
        "Search/Menu/Barrage.png",
        "Search/List/Play.png",
        "Search/List/Time.png",
        "Search/List/Author.png",
        "Music/Menu/Music.png",
        "Music/Menu/Down.png",
        "Music/Menu/Page2.png",
        "Wallpaper/Menu/Preview.png",
        "Wallpaper/Menu/Cancel.png",
        "Wallpaper/Menu/Down.png",
        "Wallpaper/Menu/Employ.png",
        "Wallpaper/Menu/Open.png",
        "Wallpaper/Menu/Page1.png",
        "Wallpaper/Menu/Page2.png",
        "Tips/True.png",
        "Tips/Erro.png",
        "History list/Opne.png",
        "History list/Delete.png",
        "User_VIP.png",
    };
    for (const char* icon : icons) {
        SCOPED_TRACE(icon);
        // Each icon must load, have an alpha channel and be at most 32 pixels wide.
        const QImage image(resources_dir() + "/Skin/Image/Icon/" + icon);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_LE(image.width(), 32);
    }
    EXPECT_FALSE(QImage(resources_dir() + "/Skin/Image/Logo.png").isNull());
}

// --- Bundled content service ---

struct HomeAnswer
{
    const char* file;
    int items;
    QSize picture;
};

TEST(BundledContent, HomeAnswersMatchTheirPictures)
{
    // The sizes match the carousel picture (788x308) and the card icons (184x104) used elsewhere
    // in this file.
    const HomeAnswer answers[] = {{"1.txt", 3, {788, 308}}, {"2.txt", 4, {184, 104}}};
    for (const HomeAnswer& answer : answers) {
        SCOPED_TRACE(answer.file);
        const QString content = resources_dir() + "/Content/";
        QJsonParseError error;
        const auto document = QJsonDocument::fromJson(
            read_all(content + "functions/Get_Advertising/" + answer.file), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        const QJsonArray items = document.array();
        ASSERT_EQ(items.size(), answer.items);
        for (const auto& value : items) {
            const QJsonObject item = value.toObject();
            SCOPED_TRACE(item["imgurl"].toString().toStdString());
            const QByteArray picture = read_all(content + item["imgurl"].toString());
            // The listed MD5 must be that of the picture's bytes, in uppercase hex.
            EXPECT_EQ(item["md5"].toString(), md5_upper(picture));
            EXPECT_EQ(QImage::fromData(picture).size(), answer.picture);
            EXPECT_FALSE(item["title"].toString().isEmpty());
            EXPECT_TRUE(item["url"].toString().startsWith("https://"));
            EXPECT_TRUE(item["color"].isDouble());
        }
    }
}

TEST(BundledContent, RunDirectoryCarriesVersionAndValues)
{
    const QString content = run_dir() + "/Content/values/";
    // Compared byte for byte with no trimming, so any extra trailing bytes fail the check.
    EXPECT_EQ(read_all(content + "version.txt").toStdString(), own_file_version());
    const QString picture = QString::fromUtf8(read_all(content + "loginimg.txt")).trimmed();
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_FALSE(QImage(run_dir() + "/Content/" + picture).isNull());
    EXPECT_FALSE(read_all(content + "updateurl.txt").trimmed().isEmpty());
    EXPECT_TRUE(QFile::exists(run_dir() + "/Content/functions/Get_Update/_.txt"));
}

// The update page lists every skin file of the run directory with its MD5 and an address inside
// the content tree that holds the same bytes, so a fresh install finds nothing to download.
TEST(BundledContent, UpdatePageListsEveryBundledSkinFile)
{
    const QString page = QString::fromUtf8(read_all(run_dir() + "/Content/tarnel/update/up.html"));
    ASSERT_FALSE(page.isEmpty());
    const QRegularExpression date(R"(Incremental Updating:\[([^\]]+)\])");
    EXPECT_TRUE(date.match(page).hasMatch());
    // The row pattern requires exact \r\n line endings and six-space indents. Of its six cells it
    // uses the file name, its backslash folder, the MD5 (word characters only) and the content
    // address.
    const QRegularExpression row("<tr>\r\n      <td>(.*?)</td>\r\n      <td>(.*?)</td>\r\n"
                                 "      <td>(.*?)</td>\r\n      <td>(.*?)</td>\r\n"
                                 "      <td>(\\w*)</td>\r\n      <td>(.*?)</td>\r\n      </tr>",
                                 QRegularExpression::CaseInsensitiveOption);
    QStringList listed;
    for (const auto& match : row.globalMatch(page)) {
        const QString folder = match.captured(2);
        SCOPED_TRACE((folder + match.captured(1)).toStdString());
        EXPECT_TRUE(folder.startsWith("\\Skin\\") && folder.endsWith("\\"));
        const QString relative = QString(folder).replace('\\', '/').mid(1) + match.captured(1);
        const QByteArray bytes = read_all(run_dir() + "/" + relative);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(match.captured(5), md5_upper(bytes));
        // The content address must hold the same bytes as the run directory's file, so there is
        // nothing to download on a fresh install.
        EXPECT_EQ(read_all(run_dir() + "/Content/" + match.captured(6)), bytes);
        listed.append(relative);
    }
    QStringList bundled;
    QDirIterator files(resources_dir() + "/Skin", QDir::Files, QDirIterator::Subdirectories);
    // Lists files from the source resources while the rows were read from the run directory, so
    // the test also requires the two trees to hold the same files.
    while (files.hasNext())
        bundled.append("Skin/" + QDir(resources_dir() + "/Skin").relativeFilePath(files.next()));
    listed.sort();
    bundled.sort();
    EXPECT_EQ(listed, bundled);
}

// --- Screenshots ---

// The demo content goes into plain item models drawn by Qt's own delegate, in place of the kit's
// (whose rows come from the program).
QStandardItemModel* demo_model(QAbstractItemView* list)
{
    // An existing standard model is reused, so repeated rows go into one model; a new one is
    // parented to the list and deleted with it.
    if (auto* model = qobject_cast<QStandardItemModel*>(list->model()))
        return model;
    auto* model = new QStandardItemModel(list);
    list->setModel(model);
    list->setItemDelegate(new QStyledItemDelegate(list));
    return model;
}

void add_columns(QWidget& window, const char* list,
                 const std::vector<std::pair<const char*, int>>& columns)
{
    auto* tree = child<QTreeView>(window, list);
    QStringList titles;
    for (const auto& column : columns)
        titles.append(QString::fromUtf8(column.first));
    demo_model(tree)->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < int(columns.size()); ++i) {
        tree->setColumnWidth(i, columns[i].second);
        // A width of 0 hides the column, while its data stays in the model.
        tree->setColumnHidden(i, columns[i].second == 0);
    }
}

void add_row(QWidget& window, const char* list, const std::vector<const char*>& cells, int height)
{
    QList<QStandardItem*> items;
    for (const char* cell : cells)
        items.append(new QStandardItem(QString::fromUtf8(cell)));
    // The size hint on the first cell sets the row's height.
    items.front()->setSizeHint(QSize(0, height));
    demo_model(child<QTreeView>(window, list))->appendRow(items);
}

// Toolbar buttons as the kit inserts them, for the look of the bars.
void add_bar_buttons(QWidget& window, const char* bar, const std::vector<const char*>& titles,
                     int width, int selected)
{
    auto* frame = child<QWidget>(window, bar);
    // Vertical bars take their button height from the bar's properties and their width from the
    // bar itself; horizontal bars use the bar's height.
    const bool vertical = frame->property("vertical").toBool();
    const int height = vertical ? frame->property("buttonHeight").toInt() : frame->height();
    const int spacing = frame->property("spacing").toInt();
    int at = 0;
    for (int i = 0; i < int(titles.size()); ++i) {
        auto* button = new QToolButton(frame);
        button->setText(QString::fromUtf8(titles[i]));
        button->setCheckable(true);
        button->setChecked(i == selected);
        // In a bar of 20-wide buttons, the selected one is 45 wide. For example, with a spacing of
        // 5, three buttons start at 0, 50 and 75.
        const int w = vertical ? frame->width() : (i == selected && width == 20 ? 45 : width);
        button->setGeometry(vertical ? 0 : at, vertical ? at : 0, w, height);
        button->show(); // the window is already on screen
        at += (vertical ? height : w) + spacing;
    }
}

void fill_demo_content(QWidget& window)
{
    const QString content = resources_dir() + "/Content/images/advertising/";
    child<QLabel>(window, "图片框_轮播图")->setPixmap(QPixmap(content + "banner_video.png"));
    child<QGroupBox>(window, "分组框_广告标题")->setTitle(QString::fromUtf8("视频解析 · 一键下载"));
    auto* bar = child<QWidget>(window, "工具条_轮播切换组");
    // Centres the 97-wide bar on x = 390: 390 - 48 = 342, using integer division.
    bar->setGeometry(390 - 97 / 2, 290, 97, 9);
    bar->show();
    add_bar_buttons(window, "工具条_轮播切换组", {"", "", ""}, 20, 0);
    auto* cards = child<QListView>(window, "列表框_图文广告");
    cards->setIconSize(QSize(184, 104));
    for (const char* file :
         {"card_barrage.png", "card_cover.png", "card_search.png", "card_download.png"}) {
        auto* item = new QStandardItem(QIcon(content + file), QString::fromUtf8("功能介绍"));
        item->setSizeHint(QSize(190, 140));
        demo_model(cards)->appendRow(item);
    }
    add_bar_buttons(window, "工具条_导航", {"首页", "视频解析", "音乐解析", "壁纸大全", "下载管理"},
                    0, 0);
    const char* const counters[] = {"播放：12.35万", "投币：3021", "点赞：1.2万",
                                    "评论：865",     "收藏：5530", "转发：210"};
    // Texts go onto the buttons the bar already holds, in order.
    const auto counter_buttons = child<QWidget>(window, "工具条_视频信息")
                                     ->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < counter_buttons.size(); ++i)
        counter_buttons[i]->setText(QString::fromUtf8(counters[i]));
    add_bar_buttons(window, "工具条_视频品质",
                    {"1080P 高清", "720P 高清", "480P 清晰", "360P 流畅"}, 100, 0);
    add_bar_buttons(window, "工具条_音频品质", {"192K", "132K", "64K"}, 100, 0);
    child<QLabel>(window, "标签_视频解析_标题")->setText(QString::fromUtf8("示例视频标题"));

    add_columns(window, "列表框_视频解析",
                {{"ID", 70}, {"视频标题", 300}, {"视频时长", 80}, {"状态", 0}});
    add_row(window, "列表框_视频解析", {"P1", "第一集", "12:03", "1001"}, 32);
    add_row(window, "列表框_视频解析", {"P2", "第二集", "09:41", "1002"}, 32);
    add_columns(window, "列表框_弹幕解析",
                {{"视频时间", 60}, {"弹幕内容", 560}, {"发送时间", 130}});
    add_row(window, "列表框_弹幕解析", {"01:15", "前方高能", "2021-09-09 12:00:00"}, 32);
    add_columns(window, "列表框_音乐解析", {{"", 60}, {"音乐名称", 500}, {"作者", 200}});
    add_row(window, "列表框_音乐解析", {"", "示例歌曲", "示例歌手"}, 50);
    add_columns(window, "列表框_历史任务",
                {{"任务名称", 450}, {"数据大小", 100}, {"日期", 140}, {"", 32}, {"", 32}});
    add_row(window, "列表框_历史任务", {"示例视频", "12.5 MB", "2021/09/09 12:00:00"}, 50);
    add_columns(window, "列表框_个人资料_日志",
                {{"IP", 90}, {"时间", 130}, {"状态", 50}, {"地址", 160}});

    child<QComboBox>(window, "组合框_音乐解析_解析接口")->addItem(QString::fromUtf8("网易"));
    auto* playing = child<QLabel>(window, "图片框_跳动");
    // The movie file comes from the label's "movie" property. Jumping to frame 0 and then three
    // frames on shows frame 3 in the shots.
    playing->setMovie(new QMovie(playing->property("movie").toString(), QByteArray(), playing));
    playing->movie()->jumpToFrame(0);
    for (int frame = 0; frame < 3; ++frame)
        playing->movie()->jumpToNextFrame();
    auto* tip = child<QGroupBox>(window, "分组框_弹出提示");
    tip->setTitle(QString::fromUtf8("视频解析完成"));
    child<QLabel>(window, "图片框_弹出提示_图标")
        ->setPixmap(QPixmap(resources_dir() + "/Skin/Image/Icon/Tips/True.png"));
    // Shown for the first page's shot only, because the screenshot loop hides it after each page.
    tip->show();
}

// The navigation bar marks the page on show, as the program does on every click.
void select_navigation(QWidget& window, int page)
{
    const auto buttons = child<QWidget>(window, "工具条_导航")
                             ->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setChecked(i == page);
        // Masks the colour to its low 24 bits and writes it as 6 zero-padded lowercase hex digits;
        // for example, 0xFF1E90FF gives "1e90ff".
        buttons[i]->setStyleSheet(
            QString("QToolButton { color: #%1; }")
                .arg(navigation_text_color(i == page) & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    }
}

bool save_shot(QWidget& widget, const QString& name)
{
    // Relative to the working directory; returns false when the grab is empty or the file can't be
    // written.
    QDir().mkpath("screenshots");
    const QImage shot = widget.grab().toImage();
    return !shot.isNull() && shot.save("screenshots/" + name + ".png");
}

// Whichever tab of the video-site page the user clicks shows its title in blue and the others in
// grey.
TEST(VideoSitePage, AClickedTabShowsItsTitleInBlueAndTheOthersInGrey)
{
    QtUiKit kit(program_window_forms());
    ASSERT_TRUE(kit.load_window("Tarnel"));
    // Built on the kit after the window is loaded, so it can colour that window's tab titles.
    VideoSiteTabs site_tabs(kit);
    auto* tabs = qobject_cast<QTabWidget*>(kit.widget("选择夹_Bilibili"));
    ASSERT_NE(tabs, nullptr);
    // The video-site page is made current so its tab bar is on screen and takes the clicks.
    child<QTabWidget>(*kit.window_widget("Tarnel"), "选择夹_页面")->setCurrentIndex(1);
    QTabBar* bar = tabs->tabBar();
    // The order 2, 4, 0 moves both forward and back, so a colour left over from the previous click
    // would show.
    for (const int clicked : {2, 4, 0}) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(clicked).center());
        EXPECT_EQ(tabs->currentIndex(), clicked);
        for (int tab = 0; tab < tabs->count(); ++tab)
            EXPECT_EQ(bar->tabTextColor(tab),
                      tab == clicked ? QColor(0x1E, 0x90, 0xFF) : QColor(0x69, 0x69, 0x69))
                << "clicked " << clicked << ", tab " << tab;
    }
    // The window is destroyed through the kit, which built it.
    kit.destroy_window("Tarnel");
}

TEST(WindowScreenshots, StartUpWindowAndEveryPage)
{
    auto start = load_window("Initialize");
    ASSERT_NE(start, nullptr);
    // The start window's version picture is set by hand, since only the definition is loaded here.
    child<QLabel>(*start, "图片框_版本图")
        ->setPixmap(QPixmap(resources_dir() + "/Content/images/Version.png"));
    start->show();
    EXPECT_TRUE(save_shot(*start, "Initialize"));

    // The main window as the kit shows it, its video-site tabs coloured by the program.
    QtUiKit kit(program_window_forms());
    ASSERT_TRUE(kit.load_window("Tarnel"));
    QWidget* main = kit.window_widget("Tarnel");
    apply_skins(*main);
    // Skins go on before the demo content, and the video-site tabs are hooked up before any page
    // is shot.
    fill_demo_content(*main);
    VideoSiteTabs site_tabs(kit);
    auto* pages = child<QTabWidget>(*main, "选择夹_页面");
    const char* const page_names[] = {"Home", "VideoSite", "Music", "Wallpaper", "Downloads"};
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        select_navigation(*main, i);
        EXPECT_TRUE(save_shot(*main, QString("Tarnel_%1_%2").arg(i).arg(page_names[i])));
        // Hiding the tip after the first shot leaves it on the Home page's screenshot only.
        child<QWidget>(*main, "分组框_弹出提示")->hide();
    }
    pages->setCurrentIndex(1);
    select_navigation(*main, 1);
    // Shows each of the five video-site tabs through the program's own tab handling, so their
    // title colours appear in the shots.
    for (int i = 0; i < 5; ++i) {
        site_tabs.show(i);
        EXPECT_TRUE(save_shot(*main, QString("Tarnel_1_VideoSite_tab%1").arg(i)));
    }
    site_tabs.show(0);
    // The profile and account-login subpages are shot separately, because each sits behind a tab
    // that starts on page 0.
    child<QTabWidget>(*main, "选择夹_个人页面")->setCurrentIndex(1);
    EXPECT_TRUE(save_shot(*main, "Tarnel_1_VideoSite_tab0_profile"));
    child<QTabWidget>(*main, "选择夹_个人页面")->setCurrentIndex(0);
    child<QTabWidget>(*main, "选择夹_登录方式")->setCurrentIndex(1);
    EXPECT_TRUE(save_shot(*main, "Tarnel_1_VideoSite_tab0_account"));

    QMenu menu(main);
    menu.setStyleSheet(kernel_skin("Menu.ex"));
    const std::pair<const char*, const char*> items[] = {{"Home", "首页"},
                                                         {"Page1", "上一页"},
                                                         {"Page2", "下一页"},
                                                         {"Back", "尾页"},
                                                         {"", ""},
                                                         {"Watch", "观看此视频"},
                                                         {"Author", "查看作者主页"},
                                                         {"", ""},
                                                         {"Parsing", "解析此视频"},
                                                         {"Cover", "解析此封面"},
                                                         {"Barrage", "解析此弹幕"}};
    // An empty icon name marks a separator; every other entry loads its icon from the search
    // menu's icon folder.
    for (const auto& [icon, title] : items) {
        if (*icon == '\0')
            menu.addSeparator();
        else
            menu.addAction(QIcon(resources_dir() + "/Skin/Image/Icon/Search/Menu/" + icon + ".png"),
                           QString::fromUtf8(title));
    }
    // The menu is popped up at the corner so it is laid out and can be grabbed for its screenshot.
    menu.popup(QPoint(0, 0));
    EXPECT_TRUE(save_shot(menu, "Menu_Search"));
}

} // namespace
