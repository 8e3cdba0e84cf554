// Windows, named timers, movement tasks, clones and notes of the Qt window kit.
#include "app/windows/program_windows.h"
#include "kit/qt/tip_box.h"
#include "kit_fixture.h"
#include "ui_HomePage.h"
#include "ui_MusicPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

// Adds to the fixture a lookup of the loaded window's timers by their kit names.
class KitWindows : public KitFixture
{
protected:
    // Whether the window's named timer runs.
    bool timer_active(const char* name)
    {
        // The kit's named timers are found as QTimer children named like them; a missing timer
        // counts as stopped.
        const auto* timer = window_->findChild<QTimer*>(QString::fromUtf8(name));
        return timer != nullptr && timer->isActive();
    }
};

TEST_F(KitWindows, LoadsTheDefinitionWithItsControlsAndFixedSize)
{
    EXPECT_TRUE(kit().window_exists("KitTest"));
    const KitRect place = kit().window_rect("KitTest");
    EXPECT_EQ(place.width, 700);
    EXPECT_EQ(place.height, 520);
    // Equal minimum and maximum sizes keep the window at its defined 700 by 520.
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    EXPECT_TRUE(window_->isVisible());

    EXPECT_TRUE(kit().control("按钮_解析").exists());
    const KitRect button = kit().control("按钮_解析").rect();
    EXPECT_EQ(button.left, 310);
    EXPECT_EQ(button.width, 80);
    EXPECT_FALSE(kit().control("按钮_没有").exists());
    // Unknown controls are ignored and read as empty.
    kit().button("按钮_没有").set_text("x");
    EXPECT_EQ(kit().button("按钮_没有").text(), "");

    // A name with no definition loads nothing and leaves no window registered.
    EXPECT_FALSE(kit().load_window("NoSuchWindow"));
    EXPECT_FALSE(kit().window_exists("NoSuchWindow"));
}

// The program's own windows are built from the forms it registers, with the pictures their
// style sheets name, which a static library drops unless they are registered explicitly.
TEST(KitResources, TheProgramsWindowsBuildFromTheirForms)
{
    // Builds its own QtUiKit from the program's forms instead of the fixture's, after making sure
    // a Qt application exists.
    ensure_qt_application();
    QtUiKit kit(program_window_forms());
    ASSERT_TRUE(kit.load_window("Initialize"));
    EXPECT_EQ(kit.window_rect("Initialize").width, 690);
    EXPECT_EQ(kit.window_rect("Initialize").height, 470);
    EXPECT_TRUE(kit.control("标签_状态").exists());
    kit.destroy_window("Initialize");

    // Each page of the main window is filled by its own form.
    ASSERT_TRUE(kit.load_window("Tarnel"));
    for (const char* control : {"选择夹_页面", "列表框_图文广告", "选择夹_Bilibili",
                                "列表框_音乐解析", "列表框_壁纸", "列表框_下载列表"})
        EXPECT_TRUE(kit.control(control).exists()) << control;
    // The control sits inside the page widget 页面_音乐 that its form filled.
    EXPECT_EQ(kit.widget("列表框_音乐解析")->parentWidget()->objectName(),
              QString::fromUtf8("页面_音乐"));
    // A page's form is kept, so views reach its controls as its members.
    const auto* music = kit.forms().page_form<Ui::MusicPage>("页面_音乐");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->列表框_音乐解析, kit.widget("列表框_音乐解析"));
    // Asking for the page's form as the wrong form type gives null.
    EXPECT_EQ(kit.forms().page_form<Ui::HomePage>("页面_音乐"), nullptr);
    const auto* playing = qobject_cast<QLabel*>(kit.widget("图片框_跳动"));
    ASSERT_NE(playing, nullptr);
    // A movie on the label means the animated picture its form names was found.
    EXPECT_NE(playing->movie(), nullptr);
    kit.destroy_window("Tarnel");
    // Deletion is deferred, so posted deletes are delivered before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(KitWindows, ClosingRunsTheHandlerStopsTimersAndForgetsTheWindow)
{
    struct Case
    {
        const char* name;
        bool by_user;
    };
    // One case closes through the kit, the other through QWidget::close as a user would; both must
    // run the handler while the window still exists.
    for (const Case& c : {Case{"destroy_window", false}, Case{"user closes", true}}) {
        if (!kit().window_exists("KitTest")) {
            // The first case removed the window, so the second loads it again.
            ASSERT_TRUE(kit().load_window("KitTest")) << c.name;
        }
        int ticks = 0;
        bool existed_while_closing = false;
        kit().start_timer("KitTest", "时钟1", 5, [&] { ++ticks; });
        // A QPointer turns null when the timer is deleted, so the checks below tell a deleted
        // timer from one merely stopped.
        const QPointer<QTimer> timer =
            qt_kit().window_widget("KitTest")->findChild<QTimer*>(QString::fromUtf8("时钟1"));
        ASSERT_FALSE(timer.isNull()) << c.name;
        kit().on_window_closing("KitTest",
                                [&] { existed_while_closing = kit().window_exists("KitTest"); });
        if (c.by_user) {
            qt_kit().window_widget("KitTest")->close();
        } else {
            kit().destroy_window("KitTest");
        }
        EXPECT_TRUE(existed_while_closing) << c.name;
        EXPECT_FALSE(kit().window_exists("KitTest")) << c.name;
        EXPECT_FALSE(kit().control("按钮_解析").exists()) << c.name;
        // The timer goes with its window, so it cannot tick again.
        EXPECT_TRUE(timer.isNull() || !timer->isActive()) << c.name;
        // The timer may be deleted later through the event loop, so events are pumped until it is
        // gone.
        EXPECT_TRUE(pump_until([&timer] { return timer.isNull(); })) << c.name;
    }
}

TEST_F(KitWindows, NamedTimersTickRestartWithANewHandlerAndStop)
{
    int first = 0;
    int second = 0;
    kit().start_timer("KitTest", "轮播时钟", 5, [&] { ++first; });
    ASSERT_TRUE(pump_until([&] { return first >= 3; }));

    // Starting the same name again replaces the handler, so `first` stops counting.
    kit().start_timer("KitTest", "轮播时钟", 5, [&] { ++second; });
    const int first_at_restart = first;
    ASSERT_TRUE(pump_until([&] { return second >= 3; }));
    EXPECT_EQ(first, first_at_restart);

    // A handler may stop its own timer.
    int self_stopping = 0;
    kit().start_timer("KitTest", "时钟1", 5, [&] {
        ++self_stopping;
        // Interval 0 with no handler stops the timer, even from inside its own tick, leaving one
        // call.
        kit().start_timer("KitTest", "时钟1", 0, nullptr);
    });
    kit().kill_timer("KitTest", "轮播时钟");
    EXPECT_FALSE(timer_active("轮播时钟"));
    ASSERT_TRUE(pump_until([&] { return self_stopping > 0; }));
    EXPECT_FALSE(timer_active("时钟1"));
    EXPECT_EQ(self_stopping, 1);
}

TEST_F(KitWindows, MotionReportsEachStepThenItsEnd)
{
    std::vector<int> steps;
    int ends = 0;
    std::size_t steps_at_end = 0;
    // By the expected steps, the first three numbers are start, end and step count: 22 over 4
    // steps is 5.5 each, so 26.5, 21, 15.5, 10 round to 27, 21, 16, 10.
    kit().start_motion({32, 10, 4, 1, [&](int value) { steps.push_back(value); },
                        [&] {
                            ++ends;
                            steps_at_end = steps.size();
                        }});
    ASSERT_TRUE(pump_until([&] { return ends > 0; }));
    // Pumping 20 ms more shows no step or second end comes after the end.
    kit().wait_pumping(20);
    EXPECT_EQ(steps, (std::vector<int>{27, 21, 16, 10}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(steps_at_end, 4u);
}

TEST_F(KitWindows, AnOpeningWindowHoldsStillWhileAMouseButtonIsDownSoAClickLands)
{
    // 600000 ms keeps the opening animation running through the whole test.
    kit().play_window_animation("KitTest", WindowAnimation{.duration_ms = 600000, .style = 2});
    auto* animation = window_->findChild<QParallelAnimationGroup*>();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
    int clicks = 0;
    kit().button("按钮_解析").on_click([&clicks] { ++clicks; });
    auto* button = widget<QWidget>("按钮_解析");

    // A press pauses the animation so the button stays under the mouse; the release resumes it and
    // the click lands.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Paused);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitWindows, WaitPumpingHandlesEventsWhileItWaits)
{
    bool ran = false;
    // wait_pumping handles events, so a zero-delay timer fires during the wait.
    QTimer::singleShot(0, window_, [&] { ran = true; });
    kit().wait_pumping(20);
    EXPECT_TRUE(ran);
}

TEST_F(KitWindows, ClonesOfTheTipTemplateAreIndependentNamedControls)
{
    // A skin set on the template before cloning is carried to the clones.
    kit().control("分组框_弹出提示").set_skin("QGroupBox { color: rgb(1, 2, 3); }");
    // Each call returns a new, distinct name for its clone.
    const std::string first = kit().clone_control("分组框_弹出提示");
    const std::string second = kit().clone_control("分组框_弹出提示");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);

    auto* original = widget<QGroupBox>("分组框_弹出提示");
    auto* copy = widget<QGroupBox>(first);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentWidget(), original->parentWidget());
    EXPECT_EQ(copy->size(), original->size());
    EXPECT_EQ(copy->title(), original->title());
    // Clones start hidden.
    EXPECT_FALSE(kit().control(first).visible());
    // Dressed by its own skin and by the window's rules for the template.
    copy->ensurePolished();
    EXPECT_EQ(copy->palette().color(QPalette::WindowText), QColor(1, 2, 3));
    // (7, 8, 9) comes from the window's rules for the template, not from the skin.
    EXPECT_EQ(copy->palette().color(QPalette::Window), QColor(7, 8, 9));

    kit().label(first).set_text("解析完成");
    kit().control(first).set_top(32);
    kit().control(first).set_visible(true);
    // Changing the clone leaves the template's title as it was.
    EXPECT_EQ(original->title(), "提示");
    EXPECT_EQ(copy->y(), 32);
    EXPECT_TRUE(copy->isVisible());

    const std::string png = png_bytes(8, 8);
    kit().picture_box(first).set_picture(png);
    EXPECT_EQ(kit().picture_box(first).picture(), png);
    // The clone's picture is its only direct QLabel child.
    const auto icons = copy->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(icons.size(), 1);
    EXPECT_FALSE(icons.front()->pixmap().isNull());

    QPointer<QGroupBox> watched = copy;
    // The name is forgotten at once; the widget itself goes with the deferred deletes.
    kit().destroy_control(first);
    EXPECT_FALSE(kit().control(first).exists());
    EXPECT_TRUE(kit().control(second).exists());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(KitWindows, TipBoxShowsAtTheControlAndGoesAway)
{
    tip_box::show(widget<QWidget>("按钮_解析"),
                  {"弹幕最多可获取1000条", 135, 24, 10, 0xFFD3D3D3, 0xFF000000});
    QLabel* note = nullptr;
    for (auto* label : window_->findChildren<QLabel*>()) {
        if (label->text() == "弹幕最多可获取1000条") {
            note = label;
        }
    }
    ASSERT_NE(note, nullptr);
    // The tip takes the control's left, 310, and the requested 135 by 24.
    EXPECT_EQ(note->geometry(), QRect(310, 10, 135, 24));
    note->ensurePolished();
    EXPECT_EQ(note->palette().color(QPalette::Window), QColor(0xD3, 0xD3, 0xD3));
    // Clicks go through a tip to the control it covers.
    EXPECT_TRUE(note->testAttribute(Qt::WA_TransparentForMouseEvents));
    QPointer<QLabel> watched = note;
    // The tip removes itself later, so deferred deletes are delivered on each pump until it is
    // gone.
    ASSERT_TRUE(pump_until([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watched.isNull();
    }));
}

TEST_F(KitWindows, ALongTipBoxGrowsToItsTextInsideTheWindow)
{
    const std::string text = "已添加到下载列表，其中有12个已经存在，1个已经存在";
    tip_box::show(widget<QWidget>("按钮_解析"), {text, 135, 24, 1000, 0xFFD3D3D3, 0xFF000000});
    QLabel* note = nullptr;
    for (auto* label : window_->findChildren<QLabel*>()) {
        if (label->text() == QString::fromStdString(text)) {
            note = label;
        }
    }
    ASSERT_NE(note, nullptr);
    // Text wider than the requested 135 widens the label to fit it, while it stays inside its
    // parent: x at least 0 and right edge at most width - 1.
    EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(note->text()));
    EXPECT_GE(note->x(), 0);
    EXPECT_LE(note->geometry().right(), note->parentWidget()->width() - 1);
}

} // namespace
