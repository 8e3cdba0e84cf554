#pragma once

#include "videosite/video_parse_view.h"

#include <QObject>
#include <QPointer>
#include <array>

class ColumnList;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace Ui {
class VideoSitePage;
}

// The video parse page on the controls of its uic form (Ui::VideoSitePage): the input
// "编辑框_视频解析_地址", the button "按钮_视频解析_解析", the cover, title, description and
// counter bar "工具条_视频信息", the parts list "列表框_视频解析" (its checks drawn with the
// `check_skin` rules) and the bars "工具条_视频品质", "工具条_视频编码", "工具条_音频品质" and
// "工具条_字幕语言". Once the window is closed its calls do nothing.
class QtVideoParseView : public QObject, public VideoParseView
{
public:
    QtVideoParseView(const Ui::VideoSitePage& form, const std::string& check_skin);

    void show_input(const std::string& text, bool hint) override;
    void enable_parse(bool enabled) override;
    void show_details(const VideoDetails& details) override;
    void show_parts(const std::vector<VideoPart>& parts) override;
    void show_part_checks(const std::vector<bool>& checked) override;
    void show_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries) override;
    void mark_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries) override;

    void on_parse(std::function<void(const std::string& input)> handler) override;
    void on_input_focus(std::function<void(bool gained, const std::string& text)> handler) override;
    void on_part_check(std::function<void(int row, bool checked)> handler) override;
    void on_current_part(std::function<void(int row)> handler) override;
    void on_choice(std::function<void(ChoiceRow row, int entry)> handler) override;

protected:
    // The input's focus changes and its Enter key (on release, as every key handler of the
    // program).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_parts_list(const std::string& check_skin);
    void watch_parts_list();
    void ask_parse();
    QWidget* bar_of(ChoiceRow row) const;

    QPointer<QLineEdit> input_;
    QPointer<QPushButton> parse_button_;
    QPointer<QLabel> cover_;
    QPointer<QLabel> title_;
    QPointer<QPlainTextEdit> description_;
    QPointer<QWidget> counters_;
    QPointer<ColumnList> parts_;
    // The bars of the choice rows, in the order of ChoiceRow.
    std::array<QPointer<QWidget>, 4> bars_;
    // Set while the page's own ticks are drawn, which the user did not make.
    bool ticking_ = false;
    std::function<void(const std::string&)> parse_;
    std::function<void(bool, const std::string&)> input_focus_;
    std::function<void(int, bool)> part_check_;
    std::function<void(int)> current_part_;
    std::function<void(ChoiceRow, int)> choice_;
};
