#pragma once

#include "app/main_window.h"
#include "music/music_page.h"
#include "music/preview_player.h"
#include "services/menu_commands.h"
#include "shell/shell_fixture.h"
#include "support/fake_music_service.h"
#include "support/test_audio.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

// The main window headless with the real window kit, the build's engine and audio libraries in
// its run directory, and its music service pointing at a fake one on 127.0.0.1.
class MusicPageTest : public ShellTest
{
protected:
    static constexpr const char* music_list = "列表框_音乐解析";
    static constexpr const char* input_box = "编辑框_音乐解析_Input";
    static constexpr const char* search_button = "按钮_音乐解析_解析";

    Endpoints chosen_endpoints(Endpoints configured) override
    {
        configured.music = music_address_.empty() ? service_.base_url() : music_address_;
        return configured;
    }

    ~MusicPageTest() override
    {
        if (app_)
            app_->download_engine().uninit();
        app_.reset();
    }

    Application& open()
    {
        std::filesystem::create_directories(run_.path() / "lib");
        std::filesystem::create_symlink(std::string(TARNEL_RUN_DIR_PATH) + "/libxldl.so",
                                        run_.path() / "libxldl.so");
        std::filesystem::create_symlink(audio_library_path(), run_.path() / "lib" / "libbass.so");
        Application& app = open_main_window({}, {});
        create_app_directories(app.paths());
        window_ = top_level("Tarnel");
        app.main_window()->navigate(2);
        window_->activateWindow();
        return app;
    }

    MusicPage& page() { return *app_->main_window()->music_page(); }
    PreviewPlayer& player() { return *app_->main_window()->preview_player(); }
    int rows() { return kit_->row_count(music_list); }
    std::string cell(int row, int cell) { return kit_->cell_text(music_list, row, cell); }

    // Types `text` into the input box as the user does: focus first, which clears the hint.
    void type(const std::string& text)
    {
        focus(input_box);
        kit_->edit_box(input_box).set_text(text);
    }

    void focus(const char* control)
    {
        kit_->set_focus(control);
        auto* widget = window_->findChild<QWidget*>(QString::fromUtf8(control));
        ASSERT_TRUE(wait_until([&] { return widget->hasFocus(); }, 3000)) << control;
    }

    void click(const char* button)
    {
        auto* found = window_->findChild<QAbstractButton*>(QString::fromUtf8(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }

    // Runs item `item` of the music list's menu on row `row`.
    void menu(int row, int item)
    {
        kit_->set_current_row(music_list, row);
        app_->main_window()->menu_commands().run(PopupMenu::Music, item);
    }

    void double_click_row(int row)
    {
        auto* view = window_->findChild<QTreeView*>(QString::fromUtf8(music_list));
        ASSERT_NE(view, nullptr);
        view->doItemsLayout();
        const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }

    // Waits until the service has answered `count` searches and the search button is back.
    bool wait_searches(std::size_t count)
    {
        return wait_until(
            [&] { return service_.searches().size() >= count && kit_->enabled(search_button); },
            20000);
    }

    // The titles of the tips that appeared since the last call, oldest first.
    std::vector<std::string> new_tips()
    {
        std::vector<std::string> titles;
        for (auto* box : window_->findChildren<QGroupBox*>()) {
            if (box->objectName() == "分组框_弹出提示" && box->isVisible() &&
                !box->property("seen_by_test").toBool()) {
                box->setProperty("seen_by_test", true);
                titles.push_back(box->title().toStdString());
            }
        }
        return titles;
    }

    bool wait_tip(const std::string& title)
    {
        std::vector<std::string> seen;
        return wait_until(
            [&] {
                for (const std::string& tip : new_tips())
                    seen.push_back(tip);
                return std::find(seen.begin(), seen.end(), title) != seen.end();
            },
            20000);
    }

    FakeMusicService service_;
    std::string music_address_;
    QWidget* window_ = nullptr;
};
