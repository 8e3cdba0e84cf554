#pragma once

#include "music/music_results_view.h"
#include "music/music_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>

class ColumnList;
class MusicResultsModel;

namespace Ui {
class MusicPage;
}

// The music page's search form and results list on the controls of its uic form
// (Ui::MusicPage): the boxes "组合框_音乐解析_解析接口" and "组合框_音乐解析_解析类型", the input
// box "编辑框_音乐解析_Input", the button "按钮_音乐解析_解析" and the list "列表框_音乐解析",
// whose rows a MusicResultsModel serves. Once the window is closed its calls do nothing.
class QtMusicView : public QObject, public MusicView, public MusicResultsView
{
public:
    explicit QtMusicView(const Ui::MusicPage& form);

    void show_choices(const std::vector<std::string>& sources,
                      const std::vector<std::string>& kinds) override;
    void show_input(const std::string& text, bool hint) override;
    void enable_search(bool enabled) override;
    void on_search(std::function<void(MusicSearchForm)> handler) override;
    void on_input_focus(std::function<void(bool gained, const std::string& text)> handler) override;
    void show_from(int first, const std::vector<MusicTrack>& tracks) override;

protected:
    // The input box's focus changes and its Enter key (on release, as every key handler of the
    // program).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MusicSearchForm filled_form() const;

    QPointer<QComboBox> sources_;
    QPointer<QComboBox> kinds_;
    QPointer<QLineEdit> input_;
    QPointer<QPushButton> search_button_;
    QPointer<ColumnList> list_;
    // The list's rows: the tracks' records.
    QPointer<MusicResultsModel> results_;
    std::function<void(MusicSearchForm)> search_;
    std::function<void(bool gained, const std::string& text)> input_focus_;
};
