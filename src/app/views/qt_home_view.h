#pragma once

#include "home/home_view.h"

#include <QObject>
#include <QPointer>
#include <vector>

class IconList;
class QGroupBox;
class QLabel;
class QWidget;

namespace Ui {
class HomePage;
}

// The home page on the controls of its uic form (Ui::HomePage): the carousel picture
// "图片框_轮播图" with its title bar "分组框_广告标题" and switch bar "工具条_轮播切换组", the
// picture-text list "列表框_图文广告" and the three controls of each "快速开始" entry. Once the
// window is closed its calls do nothing.
class QtHomeView : public QObject, public HomeView
{
public:
    explicit QtHomeView(const Ui::HomePage& form);

    void show_switch_bar(int buttons, int left, int width, bool shown) override;
    void show_carousel_item(const HomeItem& item) override;
    void show_switch_button(int button, bool chosen, int width) override;
    void show_title_bar(bool shown) override;
    void show_entries(const std::vector<HomeItem>& entries) override;

    void on_switch_click(std::function<void(int button)> handler) override;
    void on_picture_hover(std::function<void(bool over)> handler) override;
    void on_picture_click(std::function<void()> handler) override;
    void on_entry_click(std::function<void(int entry)> handler) override;
    void on_quick_start_click(std::function<void(int entry)> handler) override;

protected:
    // The mouse over and clicks on the picture and the quick-start entries.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLabel> picture_;
    QPointer<QGroupBox> title_bar_;
    QPointer<QWidget> switch_bar_;
    QPointer<IconList> entries_;
    // The picture, title and note of each quick-start entry, entry by entry.
    std::vector<std::vector<QWidget*>> quick_starts_;
    std::function<void(int)> switch_click_;
    std::function<void(bool)> picture_hover_;
    std::function<void()> picture_click_;
    std::function<void(int)> entry_click_;
    std::function<void(int)> quick_start_click_;
};
