#pragma once

#include "app/main_window.h"
#include "app/views/music_results_model.h"
#include "music/music_list.h"
#include "music/music_page.h"
#include "music/preview_player.h"
#include "services/menu_commands.h"
#include "support/fake_music_service.h"
#include "support/main_window_test.h"
#include "support/test_audio.h"

#include <QIcon>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The main window headless with the real window kit, the build's engine and audio libraries in
// its run directory, and its music service pointing at a fake one on 127.0.0.1.
class MusicPageTest : public MainWindowTest
{
protected:
    static constexpr const char* music_list = "列表框_音乐解析";
    static constexpr const char* input_box = "编辑框_音乐解析_Input";
    static constexpr const char* search_button = "按钮_音乐解析_解析";

    Endpoints chosen_endpoints(Endpoints configured) const override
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
        window()->activateWindow();
        app.main_window()->navigate(2);
        return app;
    }

    MusicPage& page() { return *app_->main_window()->music_page(); }
    PreviewPlayer& player() { return *app_->main_window()->preview_player(); }
    MusicList& tracks() { return *app_->main_window()->music_list(); }
    ColumnListView& list() { return kit_->column_list(music_list); }
    // What the results list shows.
    static const QAbstractItemModel& shown_list()
    {
        return *window()->findChild<QTreeView*>(QString::fromUtf8(music_list))->model();
    }
    int rows() { return shown_list().rowCount(); }
    std::string cell(int row, int column)
    {
        return shown_list().index(row, column).data().toString().toStdString();
    }
    // The text colour of a cell.
    QRgb shown_color(int row, int column)
    {
        return shown_list().index(row, column).data(Qt::ForegroundRole).value<QColor>().rgba();
    }
    // The row shows a picture in its first cell.
    bool shows_picture(int row)
    {
        return !shown_list().index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull();
    }
    std::string input_text() { return kit_->edit_box(input_box).text(); }

    // Types `text` into the input box as the user does: focus first, which clears the hint.
    void type(const std::string& text)
    {
        focus(input_box);
        kit_->edit_box(input_box).set_text(text);
    }

    void focus(const char* control)
    {
        kit_->control(control).set_focus();
        auto* target = widget<QWidget>(control);
        ASSERT_TRUE(wait_until([&] { return target->hasFocus(); }, 3000)) << control;
    }

    // Runs item `item` of the music list's menu on row `row`.
    void menu(int row, int item)
    {
        list().set_current_row(row);
        app_->main_window()->menu_commands().run(PopupMenu::Music, item);
    }

    void double_click_row(int row)
    {
        auto* view = widget<QTreeView>(music_list);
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
        ButtonView& button = kit_->button(search_button);
        return wait_until([&] { return service_.searches().size() >= count && button.enabled(); },
                          20000);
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
};
