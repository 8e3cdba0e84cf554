// The parts list's download commands ask the site for the streams on a worker: the window keeps
// running while the site holds an answer, and each part is listed as its answer arrives.
#include "data/text_helpers.h"
#include "download_list_fixture.h"
#include "services/menu_commands.h"
#include "videosite/video_parse_page.h"

#include <QTimer>

namespace {

constexpr const char* multipart_video = "BV17x411w7KC";
constexpr int download_all = 6;

class PartStreamAnswersTest : public DownloadListTest
{
protected:
    VideoParsePage& page() { return *app_->main_window()->video_parse_page(); }
};

} // namespace

TEST_F(PartStreamAnswersTest, EachPartIsListedAsItsAnswerArrivesWhileTheWindowRuns)
{
    // Without the engine every row stays, each showing its failed creation.
    open(false);
    page().parse_video(multipart_video);
    ASSERT_TRUE(wait_until([this] { return kit_->button("按钮_视频解析_解析").enabled(); }, 20000));
    const int parts = kit_->row_list("列表框_视频解析").row_count();
    ASSERT_EQ(parts, 10);
    new_tips();
    site_.hold_stream_answers();

    app_->main_window()->menu_commands().run(PopupMenu::VideoParts, download_all);

    // The command has returned with the site holding the first answer; the window runs on.
    EXPECT_TRUE(page().asking_streams());
    EXPECT_EQ(rows(), 0);
    ASSERT_TRUE(wait_until([this] { return site_.stream_answers_held() == 1; }, 20000));
    bool timer_ran = false;
    QTimer::singleShot(0, [&timer_ran] { timer_ran = true; });
    ASSERT_TRUE(wait_until([&timer_ran] { return timer_ran; }, 20000));
    EXPECT_EQ(rows(), 0);

    for (int part = 0; part < parts; ++part) {
        site_.pass_stream_answers(1);
        ASSERT_TRUE(wait_until([&] { return rows() == part + 1; }, 20000)) << part;
        EXPECT_EQ(cell(part, 1), safe_file_name(page().row_title(part))) << part;
        // One tip for the whole command, once every answer is in.
        if (part + 1 < parts) {
            EXPECT_TRUE(page().asking_streams()) << part;
            EXPECT_TRUE(new_tips().empty()) << part;
        }
    }
    ASSERT_TRUE(wait_until([this] { return !page().asking_streams(); }, 20000));
    EXPECT_EQ(new_tips(), Texts{"视频任务创建失败"});
    EXPECT_EQ(rows(), parts);
}
