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
    forms.add_page("Tarnel", "页面_首页", form_setup<Ui::HomePage>());
    forms.add_page("Tarnel", "页面_视频", form_setup<Ui::VideoSitePage>());
    forms.add_page("Tarnel", "页面_音乐", form_setup<Ui::MusicPage>());
    forms.add_page("Tarnel", "页面_壁纸", form_setup<Ui::WallpaperPage>());
    forms.add_page("Tarnel", "页面_下载", form_setup<Ui::DownloadsPage>());
    forms.add_window("Preview", form_setup<Ui::Preview>());
    return forms;
}
