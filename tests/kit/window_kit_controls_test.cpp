// Texts, colours, skins, pictures, values, combo boxes and tabs of the Qt window kit.
#include "kit_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

namespace {

class KitControls : public KitFixture
{};

TEST_F(KitControls, TextsReachEveryKindOfControl)
{
    struct Case
    {
        const char* control;
        std::function<QString()> shown;
    };
    const Case cases[] = {
        {"标签_状态", [this] { return widget<QLabel>("标签_状态")->text(); }},
        {"按钮_解析", [this] { return widget<QPushButton>("按钮_解析")->text(); }},
        {"编辑框_地址", [this] { return widget<QLineEdit>("编辑框_地址")->text(); }},
        {"编辑框_描述", [this] { return widget<QPlainTextEdit>("编辑框_描述")->toPlainText(); }},
        {"分组框_弹出提示", [this] { return widget<QGroupBox>("分组框_弹出提示")->title(); }},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("正在初始化程序 ") + c.control;
        kit().set_text(c.control, text);
        EXPECT_EQ(c.shown().toStdString(), text) << c.control;
        EXPECT_EQ(kit().text(c.control), text) << c.control;
    }
}

TEST_F(KitControls, ColoursAndSkinsKeepEachOther)
{
    auto* edit = widget<QLineEdit>("编辑框_地址");
    kit().set_skin("编辑框_地址", "QLineEdit { background-color: rgb(1, 2, 3); color: blue; }");
    kit().set_text_color("编辑框_地址", 0xFFC0C0C0);
    edit->ensurePolished();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(1, 2, 3));

    // A new skin keeps the colour set by program; a new colour replaces the old one.
    kit().set_skin("编辑框_地址", "QLineEdit { background-color: rgb(4, 5, 6); }");
    kit().set_text_color("编辑框_地址", 0xFF000000);
    edit->ensurePolished();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(4, 5, 6));

    // A group box colour leaves its children alone.
    kit().set_background_color("分组框_弹出提示", 0x80FF0000);
    auto* box = widget<QGroupBox>("分组框_弹出提示");
    box->ensurePolished();
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(255, 0, 0, 128));
    EXPECT_TRUE(box->styleSheet().contains("QGroupBox { border: 1px solid gray; }"));
}

TEST_F(KitControls, StateOfControlsIsSetAndReadBack)
{
    kit().set_enabled("按钮_解析", false);
    EXPECT_FALSE(widget<QPushButton>("按钮_解析")->isEnabled());
    EXPECT_FALSE(kit().enabled("按钮_解析"));
    kit().set_visible("标签_状态", false);
    EXPECT_TRUE(widget<QLabel>("标签_状态")->isHidden());
    EXPECT_FALSE(kit().visible("标签_状态"));

    kit().set_tag("按钮_解析", "cover.jpg");
    EXPECT_EQ(kit().tag("按钮_解析"), "cover.jpg");

    kit().set_checked("按钮_解析", true);
    EXPECT_TRUE(widget<QPushButton>("按钮_解析")->isChecked());
    kit().set_checked("图片框_封面", true);
    EXPECT_TRUE(kit().checked("图片框_封面"));
    EXPECT_TRUE(widget<QLabel>("图片框_封面")->property("checked").toBool());

    kit().set_password_mode("编辑框_地址", true);
    EXPECT_EQ(widget<QLineEdit>("编辑框_地址")->echoMode(), QLineEdit::Password);

    kit().set_focus("编辑框_地址");
    EXPECT_EQ(kit().focused_control(), "编辑框_地址");
}

TEST_F(KitControls, PicturesFitTheirBoxAndReadBackAsGiven)
{
    auto* box = widget<QLabel>("图片框_封面"); // 80 × 60
    const std::string wide = png_bytes(160, 60);
    kit().set_picture("图片框_封面", wide);
    EXPECT_EQ(kit().picture("图片框_封面"), wide);
    EXPECT_EQ(box->pixmap().size(), QSize(80, 30));

    kit().set_picture("图片框_封面", "");
    EXPECT_TRUE(box->pixmap().isNull());
    EXPECT_EQ(kit().picture("图片框_封面"), "");

    kit().set_picture("按钮_解析", png_bytes(16, 16));
    EXPECT_FALSE(widget<QPushButton>("按钮_解析")->icon().isNull());
}

TEST_F(KitControls, PicturesFillPlainWidgetsAndFollowTheirSize)
{
    auto* frame = widget<QWidget>("窗口EX1");
    kit().set_picture("窗口EX1", png_bytes(50, 50));
    QLabel* background = nullptr;
    for (auto* label : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap().isNull()) {
            background = label;
        }
    }
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->geometry(), frame->rect());
    frame->resize(300, 200);
    EXPECT_EQ(background->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(KitControls, AnimatedPicturesOfTheDefinitionRunOnlyWhenStarted)
{
    // The definition names the picture in the label's "movie" property.
    auto* dancing = widget<QLabel>("图片框_跳动");
    ASSERT_NE(dancing->movie(), nullptr);
    EXPECT_NE(dancing->movie()->state(), QMovie::Running);
    kit().set_animation_running("图片框_跳动", true);
    EXPECT_EQ(dancing->movie()->state(), QMovie::Running);
    kit().set_animation_running("图片框_跳动", false);
    EXPECT_EQ(dancing->movie()->state(), QMovie::Paused);

    const std::string gif = kit().picture("图片框_跳动");
    kit().set_picture("图片框_封面", gif);
    ASSERT_NE(widget<QLabel>("图片框_封面")->movie(), nullptr);
    kit().set_picture("图片框_封面", png_bytes(4, 4));
    EXPECT_EQ(widget<QLabel>("图片框_封面")->movie(), nullptr);
}

TEST_F(KitControls, ProgramMovesOfASliderAreNotUserMoves)
{
    auto* slider = widget<QSlider>("滑块条_进度");
    std::vector<int> moves;
    kit().on_value_changed("滑块条_进度", [&](int value) { moves.push_back(value); });
    kit().set_position("滑块条_进度", 40);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(kit().position("滑块条_进度"), 40);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(moves, (std::vector<int>{40 + slider->pageStep()}));
}

TEST_F(KitControls, ProgressBarsTakeAnyRange)
{
    auto* bar = widget<QProgressBar>("进度条_进度");
    kit().set_maximum("进度条_进度", 20);
    kit().set_position("进度条_进度", 5);
    EXPECT_EQ(bar->maximum(), 20);
    EXPECT_EQ(kit().position("进度条_进度"), 5);
    kit().set_position("进度条_进度", 500);
    EXPECT_EQ(bar->value(), 20);
    // An empty search leaves an empty bar, not Qt's busy indicator.
    kit().set_maximum("进度条_进度", 0);
    kit().set_position("进度条_进度", 0);
    EXPECT_GT(bar->maximum(), bar->minimum());
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(KitControls, ComboItemsCarryDataAndOnlyUserChoicesAreReported)
{
    auto* combo = widget<QComboBox>("组合框_分类");
    std::vector<int> chosen;
    kit().on_selection_changed("组合框_分类", [&](int index) { chosen.push_back(index); });
    kit().insert_item("组合框_分类", "最新壁纸", "-1");
    kit().insert_item("组合框_分类", "风景", "9", 32);
    kit().insert_item("组合框_分类", "动漫", "26", 32);
    EXPECT_EQ(kit().item_count("组合框_分类"), 3);
    EXPECT_EQ(kit().item_data("组合框_分类", 0), "-1");
    EXPECT_EQ(kit().item_data("组合框_分类", 2), "26");
    EXPECT_EQ(combo->itemData(1, Qt::SizeHintRole).toSize().height(), 32);

    kit().set_current_index("组合框_分类", 2);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(kit().text("组合框_分类"), "动漫");
    EXPECT_TRUE(chosen.empty());

    combo->setCurrentIndex(1); // as the drop-down list does when the user picks an item
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(kit().current_index("组合框_分类"), 1);
}

TEST_F(KitControls, TabsChangeByProgramSilentlyAndReportUserClicks)
{
    auto* tabs = widget<QTabWidget>("选择夹_页面");
    std::vector<int> chosen;
    kit().on_selection_changed("选择夹_页面", [&](int page) { chosen.push_back(page); });
    kit().set_current_page("选择夹_页面", 2);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(kit().current_page("选择夹_页面"), 2);
    EXPECT_TRUE(chosen.empty());

    QTabBar* bar = tabs->tabBar();
    click(bar, bar->tabRect(1).center());
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(tabs->currentIndex(), 1);

    kit().set_page_text_color("选择夹_页面", 1, 0xFF1E90FF);
    kit().set_page_text_color("选择夹_页面", 2, 0xFF696969);
    EXPECT_EQ(bar->tabTextColor(1), QColor(0x1E, 0x90, 0xFF));
    EXPECT_EQ(bar->tabTextColor(2), QColor(0x69, 0x69, 0x69));
}

} // namespace
