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

// Uses KitFixture as it is, so each test gets a fresh kit with the KitTest window loaded and
// active.
class KitControls : public KitFixture
{};

// The same kit().label(...).set_text call must reach labels, push buttons, line edits, plain text
// edits and group box titles, and text() must read back what was set.
TEST_F(KitControls, TextsReachEveryKindOfControl)
{
    struct Case
    {
        const char* control;
        // shown reads the text straight from the Qt widget and bypasses the kit, so the kit's
        // write is checked against what Qt actually holds.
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
        // Appending the control name gives each control different text, so a write that lands on
        // the wrong control fails.
        const std::string text = std::string("正在初始化程序 ") + c.control;
        kit().label(c.control).set_text(text);
        EXPECT_EQ(c.shown().toStdString(), text) << c.control;
        EXPECT_EQ(kit().label(c.control).text(), text) << c.control;
    }
}

TEST_F(KitControls, ColoursAndSkinsKeepEachOther)
{
    auto* edit = widget<QLineEdit>("编辑框_地址");
    // A style sheet background and a text colour set by the program must both apply. Here the skin
    // is set first and the colour second.
    kit()
        .control("编辑框_地址")
        .set_skin("QLineEdit { background-color: rgb(1, 2, 3); color: blue; }");
    // Colours are 0xAARRGGBB, so 0xFFC0C0C0 is opaque grey and reads back as QColor(0xC0, 0xC0,
    // 0xC0).
    kit().edit_box("编辑框_地址").set_text_color(0xFFC0C0C0);
    // ensurePolished applies the pending style sheet, so palette() reflects it before the check.
    edit->ensurePolished();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(1, 2, 3));

    // A new skin keeps the colour set by program; a new colour replaces the old one.
    kit().control("编辑框_地址").set_skin("QLineEdit { background-color: rgb(4, 5, 6); }");
    // Set after the second skin, black must replace the grey, while the background now comes from
    // the new skin.
    kit().edit_box("编辑框_地址").set_text_color(0xFF000000);
    edit->ensurePolished();
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(4, 5, 6));

    // A group box colour leaves its children alone.
    kit().label("分组框_弹出提示").set_background_color(0x80FF0000);
    auto* box = widget<QGroupBox>("分组框_弹出提示");
    box->ensurePolished();
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(255, 0, 0, 128));
    // The QGroupBox border rule must still be in the style sheet after the colour is applied.
    EXPECT_TRUE(box->styleSheet().contains("QGroupBox { border: 1px solid gray; }"));
}

TEST_F(KitControls, StateOfControlsIsSetAndReadBack)
{
    kit().control("按钮_解析").set_enabled(false);
    EXPECT_FALSE(widget<QPushButton>("按钮_解析")->isEnabled());
    EXPECT_FALSE(kit().control("按钮_解析").enabled());
    kit().control("标签_状态").set_visible(false);
    // isHidden is used rather than isVisible, because isVisible also depends on the widget's
    // ancestors.
    EXPECT_TRUE(widget<QLabel>("标签_状态")->isHidden());
    EXPECT_FALSE(kit().control("标签_状态").visible());

    // A tag is free text stored on the control and read back unchanged.
    kit().control("按钮_解析").set_tag("cover.jpg");
    EXPECT_EQ(kit().control("按钮_解析").tag(), "cover.jpg");

    kit().button("按钮_解析").set_checked(true);
    EXPECT_TRUE(widget<QPushButton>("按钮_解析")->isChecked());
    // A picture box is a QLabel, which has no checked state of its own, so the state shows up as a
    // "checked" dynamic property.
    kit().picture_box("图片框_封面").set_checked(true);
    EXPECT_TRUE(kit().picture_box("图片框_封面").checked());
    EXPECT_TRUE(widget<QLabel>("图片框_封面")->property("checked").toBool());

    kit().edit_box("编辑框_地址").set_password_mode(true);
    EXPECT_EQ(widget<QLineEdit>("编辑框_地址")->echoMode(), QLineEdit::Password);

    // focused_control must report the kit name of the control right after set_focus, without any
    // events being pumped.
    kit().control("编辑框_地址").set_focus();
    EXPECT_EQ(kit().focused_control(), "编辑框_地址");
}

TEST_F(KitControls, PicturesFitTheirBoxAndReadBackAsGiven)
{
    // The box is 80 × 60 and the picture 160 × 60. Scaling keeps the 2:1 aspect ratio, so a width
    // of 80 gives a height of 30.
    auto* box = widget<QLabel>("图片框_封面"); // 80 × 60
    const std::string wide = png_bytes(160, 60);
    kit().picture_box("图片框_封面").set_picture(wide);
    // picture() returns the bytes as given, not the scaled pixmap.
    EXPECT_EQ(kit().picture_box("图片框_封面").picture(), wide);
    EXPECT_EQ(box->pixmap().size(), QSize(80, 30));

    // Empty bytes clear the pixmap and read back as empty.
    kit().picture_box("图片框_封面").set_picture("");
    EXPECT_TRUE(box->pixmap().isNull());
    EXPECT_EQ(kit().picture_box("图片框_封面").picture(), "");

    kit().button("按钮_解析").set_picture(png_bytes(16, 16));
    EXPECT_FALSE(widget<QPushButton>("按钮_解析")->icon().isNull());
}

TEST_F(KitControls, PicturesFillPlainWidgetsAndFollowTheirSize)
{
    auto* frame = widget<QWidget>("窗口EX1");
    // A plain widget cannot show a picture itself, so the picture appears on a direct child
    // QLabel. The test finds that label as the child whose pixmap is set.
    kit().window("窗口EX1").set_picture(png_bytes(50, 50));
    QLabel* background = nullptr;
    for (auto* label : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap().isNull()) {
            background = label;
        }
    }
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->geometry(), frame->rect());
    // Resizing the frame must stretch the background label to the frame's new full rectangle.
    frame->resize(300, 200);
    EXPECT_EQ(background->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(KitControls, AnimatedPicturesOfTheDefinitionRunOnlyWhenStarted)
{
    // The definition names the picture in the label's "movie" property.
    auto* dancing = widget<QLabel>("图片框_跳动");
    // The movie exists from the start but does not run until the kit starts it.
    ASSERT_NE(dancing->movie(), nullptr);
    EXPECT_NE(dancing->movie()->state(), QMovie::Running);
    kit().picture_box("图片框_跳动").set_animation_running(true);
    EXPECT_EQ(dancing->movie()->state(), QMovie::Running);
    kit().picture_box("图片框_跳动").set_animation_running(false);
    // Stopping the animation pauses the movie rather than stopping it.
    EXPECT_EQ(dancing->movie()->state(), QMovie::Paused);

    // For an animated box, picture() returns the animation's bytes. Loading those bytes into
    // another box gives that box a movie, and a later PNG removes the movie again.
    const std::string gif = kit().picture_box("图片框_跳动").picture();
    kit().picture_box("图片框_封面").set_picture(gif);
    ASSERT_NE(widget<QLabel>("图片框_封面")->movie(), nullptr);
    kit().picture_box("图片框_封面").set_picture(png_bytes(4, 4));
    EXPECT_EQ(widget<QLabel>("图片框_封面")->movie(), nullptr);
}

TEST_F(KitControls, ProgramMovesOfASliderAreNotUserMoves)
{
    auto* slider = widget<QSlider>("滑块条_进度");
    std::vector<int> moves;
    kit().slider("滑块条_进度").on_value_changed([&](int value) { moves.push_back(value); });
    // set_position moves the slider without calling the handler, so moves stays empty until the
    // page step below.
    kit().slider("滑块条_进度").set_position(40);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(kit().slider("滑块条_进度").position(), 40);
    // triggerAction acts like a user's page step, so the handler sees only 40 plus pageStep.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(moves, (std::vector<int>{40 + slider->pageStep()}));
}

TEST_F(KitControls, ProgressBarsTakeAnyRange)
{
    auto* bar = widget<QProgressBar>("进度条_进度");
    kit().progress_bar("进度条_进度").set_maximum(20);
    kit().progress_bar("进度条_进度").set_position(5);
    EXPECT_EQ(bar->maximum(), 20);
    EXPECT_EQ(kit().progress_bar("进度条_进度").position(), 5);
    // Positions beyond the maximum are clamped, so 500 with a maximum of 20 shows 20.
    kit().progress_bar("进度条_进度").set_position(500);
    EXPECT_EQ(bar->value(), 20);
    // An empty search leaves an empty bar, not Qt's busy indicator.
    kit().progress_bar("进度条_进度").set_maximum(0);
    kit().progress_bar("进度条_进度").set_position(0);
    // Qt shows its busy indicator when the minimum equals the maximum, so after set_maximum(0) the
    // kit must keep the maximum above the minimum.
    EXPECT_GT(bar->maximum(), bar->minimum());
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(KitControls, ComboItemsCarryDataAndOnlyUserChoicesAreReported)
{
    auto* combo = widget<QComboBox>("组合框_分类");
    std::vector<int> chosen;
    kit().combo_box("组合框_分类").on_selection_changed([&](int index) {
        chosen.push_back(index);
    });
    // Each item carries a text, a data string and an optional row height. The height of 32 is
    // stored as the item's size hint.
    kit().combo_box("组合框_分类").insert_item("最新壁纸", "-1");
    kit().combo_box("组合框_分类").insert_item("风景", "9", 32);
    kit().combo_box("组合框_分类").insert_item("动漫", "26", 32);
    EXPECT_EQ(kit().combo_box("组合框_分类").item_count(), 3);
    EXPECT_EQ(kit().combo_box("组合框_分类").item_data(0), "-1");
    EXPECT_EQ(kit().combo_box("组合框_分类").item_data(2), "26");
    EXPECT_EQ(combo->itemData(1, Qt::SizeHintRole).toSize().height(), 32);

    // A selection made by the program changes the index and the text but does not call the
    // handler.
    kit().combo_box("组合框_分类").set_current_index(2);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(kit().combo_box("组合框_分类").text(), "动漫");
    EXPECT_TRUE(chosen.empty());

    combo->setCurrentIndex(1); // as the drop-down list does when the user picks an item
    // Only this direct widget change is reported, with index 1; the earlier set_current_index(2)
    // stayed silent.
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(kit().combo_box("组合框_分类").current_index(), 1);
}

TEST_F(KitControls, TabsChangeByProgramSilentlyAndReportUserClicks)
{
    auto* tabs = widget<QTabWidget>("选择夹_页面");
    std::vector<int> chosen;
    kit().tabs("选择夹_页面").on_selection_changed([&](int page) { chosen.push_back(page); });
    // Switching pages by program stays silent; only the later click on the tab bar is reported.
    kit().tabs("选择夹_页面").set_current_page(2);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(kit().tabs("选择夹_页面").current_page(), 2);
    EXPECT_TRUE(chosen.empty());

    QTabBar* bar = tabs->tabBar();
    // The click goes to the centre of tab 1 on the tab bar, the way a user would click.
    click(bar, bar->tabRect(1).center());
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(tabs->currentIndex(), 1);

    // Each page keeps its own text colour; the alpha byte 0xFF makes both colours opaque.
    kit().tabs("选择夹_页面").set_page_text_color(1, 0xFF1E90FF);
    kit().tabs("选择夹_页面").set_page_text_color(2, 0xFF696969);
    EXPECT_EQ(bar->tabTextColor(1), QColor(0x1E, 0x90, 0xFF));
    EXPECT_EQ(bar->tabTextColor(2), QColor(0x69, 0x69, 0x69));
}

} // namespace
