#include "app/windows/program_windows.h"

#include "ui_DownloadsPage.h"
#include "ui_HomePage.h"
#include "ui_Initialize.h"
#include "ui_MusicPage.h"
#include "ui_Preview.h"
#include "ui_Tarnel.h"
#include "ui_VideoSitePage.h"
#include "ui_WallpaperPage.h"

// Outside any namespace, as Q_INIT_RESOURCE needs.
static void init_window_pictures()
{
    // The pictures are compiled into this static library; their registration has to be called
    // explicitly, or the linker leaves it out.
    Q_INIT_RESOURCE(windows);
}

WindowForms program_window_forms()
{
    init_window_pictures();
    WindowForms forms;
    forms.add_window("Initialize", form_setup<Ui::Initialize>());
    forms.add_window("Tarnel", form_setup<Ui::Tarnel>());
    forms.add_page_form<Ui::HomePage>("Tarnel", "页面_首页");
    forms.add_page_form<Ui::VideoSitePage>("Tarnel", "页面_视频");
    forms.add_page_form<Ui::MusicPage>("Tarnel", "页面_音乐");
    forms.add_page_form<Ui::WallpaperPage>("Tarnel", "页面_壁纸");
    forms.add_page_form<Ui::DownloadsPage>("Tarnel", "页面_下载");
    forms.add_window("Preview", form_setup<Ui::Preview>());
    return forms;
}
