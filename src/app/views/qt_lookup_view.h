#pragma once

#include "kit/qt/control_style.h"
#include "platform/show_in_folder.h"
#include "services/tips.h"
#include "videosite/video_lookup_view.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>

// The controls a video-site page that looks a video up and saves what it found shows alike (a
// VideoLookupView), on the members of its uic form: the address input and its parse button, and
// the save and open-folder buttons; its tips are the main window's. The input shows its text in
// the hint's grey or in black; a click of the parse button, or Enter released in the input while
// the button is enabled (as every key handler of the program, on release), asks for a parse of
// the input's text. `View` is the page's own view, which the page's Qt view implements beside.
// Once the window is closed its calls do nothing.
template <typename View> class QtLookupView : public QObject, public View
{
public:
    QtLookupView(QLineEdit* input, QPushButton* parse_button, QPushButton* save_button,
                 QPushButton* open_folder_button, Tips& tips)
        : tips_(tips), input_(input), parse_button_(parse_button)
    {
        input_->installEventFilter(this);
        connect(parse_button_, &QPushButton::clicked, this, [this] { ask_parse(); });
        connect(save_button, &QPushButton::clicked, this, [this] {
            if (save_)
                save_();
        });
        connect(open_folder_button, &QPushButton::clicked, this, [this] {
            if (open_folder_)
                open_folder_();
        });
    }

    void show_input(const std::string& text, bool hint) override
    {
        if (!input_)
            return;
        input_->setText(QString::fromStdString(text));
        control_style::set_text_color(input_, hint ? hint_color : typed_color);
    }
    void enable_parse(bool enabled) override
    {
        if (parse_button_)
            parse_button_->setEnabled(enabled);
    }
    void show_tip(bool success, const std::string& text) override
    {
        tips_.show_outcome(success, text, text);
    }
    void show_in_folder(const std::string& path) override
    {
        ::show_in_folder(path, tips_.tip_on_failure(folder_open_failed_text));
    }

    void on_parse(std::function<void(const std::string& input)> handler) override
    {
        parse_ = std::move(handler);
    }
    void on_input_focus(std::function<void(bool gained, const std::string& text)> handler) override
    {
        input_focus_ = std::move(handler);
    }
    void on_save(std::function<void()> handler) override { save_ = std::move(handler); }
    void on_open_folder(std::function<void()> handler) override
    {
        open_folder_ = std::move(handler);
    }

protected:
    // The address input's focus changes and its Enter key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != input_)
            return false;
        const auto type = event->type();
        if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && input_focus_) {
            input_focus_(type == QEvent::FocusIn, input_->text().toStdString());
        } else if (type == QEvent::KeyRelease) {
            // Enter stands for the button, so it does nothing while the button is disabled.
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && !key->isAutoRepeat() && parse_button_ && parse_button_->isEnabled())
                ask_parse();
        }
        return false;
    }

private:
    static constexpr Argb hint_color = 0xFFC0C0C0;
    static constexpr Argb typed_color = 0xFF000000;

    void ask_parse()
    {
        if (parse_ && input_)
            parse_(input_->text().toStdString());
    }

    Tips& tips_;
    QPointer<QLineEdit> input_;
    QPointer<QPushButton> parse_button_;
    std::function<void(const std::string&)> parse_;
    std::function<void(bool gained, const std::string& text)> input_focus_;
    std::function<void()> save_;
    std::function<void()> open_folder_;
};
