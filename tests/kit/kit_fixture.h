#pragma once

#include "kit/qt/qt_ui_kit.h"
#include "support/qt_test_application.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

// Rectangles in failure messages.
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height()
         << ")";
}

// The folder of the kit tests holds the test window "KitTest.ui".
WindowForms kit_test_forms();

// Handles events until `done` holds or about five seconds have passed; returns whether it holds.
inline bool pump_until(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The bytes of a PNG picture of one colour.
inline std::string png_bytes(int width, int height, QColor color = Qt::green)
{
    QPixmap picture(width, height);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Input delivered the way the platform delivers it, through the application.
inline void send_mouse(QWidget* target, QEvent::Type type, QPoint at,
                       Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    send_mouse(target, QEvent::MouseButtonPress, at, button);
    send_mouse(target, QEvent::MouseButtonRelease, at, button);
}

inline void click(QWidget* target)
{
    click(target, target->rect().center());
}

inline void release_key(QWidget* target, int key)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A kit with the test window "KitTest" loaded, shown and active.
class KitFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_qt_application();
        qt_kit_ = std::make_unique<QtUiKit>(kit_test_forms());
        ASSERT_TRUE(kit().load_window("KitTest"));
        window_ = qt_kit_->window_widget("KitTest");
        window_->activateWindow();
        ASSERT_TRUE(pump_until([this] { return QApplication::activeWindow() == window_; }));
    }

    void TearDown() override
    {
        qt_kit_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    UiKit& kit() { return *qt_kit_; }
    QtUiKit& qt_kit() { return *qt_kit_; }

    template <typename Widget> Widget* widget(const std::string& name)
    {
        auto* found = qobject_cast<Widget*>(qt_kit_->widget(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QWidget* window_ = nullptr;

private:
    std::unique_ptr<QtUiKit> qt_kit_;
};
