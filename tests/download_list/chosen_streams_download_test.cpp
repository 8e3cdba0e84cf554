// A part downloaded in the codec and audio chosen on the parse page, from the fake video site's
// answer with every codec, Dolby and Hi-Res audio, through the real engine and ffmpeg.
#include "data/text_helpers.h"
#include "download_list_fixture.h"
#include "services/menu_commands.h"
#include "support/media_probe.h"
#include "videosite/stream_offer.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_tabs.h"

#include <QAbstractButton>
#include <algorithm>

namespace {

constexpr const char* multipart_video = "BV17x411w7KC";
constexpr const char* parts_list = "列表框_视频解析";
constexpr const char* quality_bar = "工具条_视频品质";
constexpr const char* codec_bar = "工具条_视频编码";
constexpr const char* audio_bar = "工具条_音频品质";
constexpr int download_this = 4;

class ChosenStreamsDownloadTest : public DownloadListTest
{
protected:
    VideoParsePage& page() { return *app_->main_window()->video_parse_page(); }

    // Clicks the button titled `title` on `bar`, as the user does.
    void click(const char* bar, const char* title)
    {
        auto* toolbar = window_->findChild<QWidget*>(QString::fromUtf8(bar));
        ASSERT_NE(toolbar, nullptr) << bar;
        QAbstractButton* target = nullptr;
        for (auto* button : toolbar->findChildren<QAbstractButton*>()) {
            if (button->text() == QString::fromUtf8(title) && !button->isHidden())
                target = button;
        }
        ASSERT_NE(target, nullptr) << title;
        target->click();
    }

    std::vector<std::string> titles(const char* bar)
    {
        std::vector<std::string> titles;
        for (int button = 0; button < kit_->toolbar(bar).button_count(); ++button)
            titles.push_back(kit_->toolbar(bar).button_title(button));
        return titles;
    }

    // Downloads part `row` with the choices on the page and waits until the site has answered.
    void download_part(int row)
    {
        kit_->row_list(parts_list).set_current_row(row);
        app_->main_window()->menu_commands().run(PopupMenu::VideoParts, download_this);
        ASSERT_TRUE(wait_until([this] { return !page().asking_streams(); }, 20000));
    }
};

} // namespace

TEST_F(ChosenStreamsDownloadTest, HevcWithDolbyLandsInMp4AndHiResInMatroska)
{
    site_.offer_every_codec();
    open();
    new_tips();
    page().parse_video(multipart_video);
    ASSERT_TRUE(wait_until([this] { return kit_->button("按钮_视频解析_解析").enabled(); }, 20000));
    ASSERT_EQ(new_tips(), Texts{"视频解析完成"});
    EXPECT_EQ(titles(quality_bar).size(), 10u);
    EXPECT_EQ(titles(audio_bar),
              (std::vector<std::string>{"192K", "132K", "64K", "杜比全景声", "Hi-Res无损"}));

    // Every button shows whole inside its bar, and each bar inside its group frame.
    for (const char* bar : {quality_bar, codec_bar, audio_bar}) {
        auto* toolbar = window_->findChild<QWidget*>(QString::fromUtf8(bar));
        EXPECT_LE(toolbar->geometry().right(), toolbar->parentWidget()->contentsRect().right());
        for (auto* button : toolbar->findChildren<QAbstractButton*>()) {
            if (!button->isHidden()) {
                EXPECT_TRUE(toolbar->rect().contains(button->geometry()))
                    << button->text().toStdString();
            }
        }
    }

    click(quality_bar, "1080P 高清");
    EXPECT_EQ(titles(codec_bar), (std::vector<std::string>{"HEVC", "AVC", "AV1"}));
    EXPECT_EQ(page().selected_codec(), avc_codec);
    click(codec_bar, "HEVC");
    click(audio_bar, "杜比全景声");
    EXPECT_EQ(kit_->toolbar(codec_bar).selected_button(), 0);
    EXPECT_EQ(kit_->toolbar(audio_bar).selected_button(), 3);
    app_->main_window()->navigate(1);
    app_->main_window()->video_site_tabs().show(1);
    save_screenshot(window_, "parse_page_every_codec");
    const std::string folder = paths().video_dir + safe_file_name(page().video_title()) + "/";
    const std::string dolby_title = safe_file_name(page().row_title(0));
    download_part(0);
    EXPECT_EQ(record(0).source,
              (VideoPartSource{multipart_video, page().row_cid(0), "80", "30250", "12"}));

    click(audio_bar, "Hi-Res无损");
    const std::string hires_title = safe_file_name(page().row_title(1));
    download_part(1);
    EXPECT_EQ(new_tips(), (Texts{"解析任务创建完成", "解析任务创建完成"}));
    ASSERT_TRUE(wait_until_list_empty()) << cell(0, 6);

    // Behind the chosen streams come the chapter track (MP4 only) and the cover, which keeps its
    // own tag: only the video stream is tagged hvc1.
    EXPECT_EQ(probed_streams(folder + dolby_title + ".mp4"),
              "codec_name=hevc\ncodec_tag_string=hvc1\ncodec_name=eac3\ncodec_tag_string=ec-3\n"
              "codec_name=bin_data\ncodec_tag_string=text\ncodec_name=mjpeg\n"
              "codec_tag_string=[0][0][0][0]\nformat_name=mov,mp4,m4a,3gp,3g2,mj2\n");
    EXPECT_EQ(probed_streams(folder + hires_title + ".mkv"),
              "codec_name=hevc\ncodec_tag_string=[0][0][0][0]\ncodec_name=flac\n"
              "codec_tag_string=[0][0][0][0]\ncodec_name=mjpeg\ncodec_tag_string=[0][0][0][0]\n"
              "format_name=matroska,webm\n");
    // The history names each file with its own extension.
    std::vector<std::string> files;
    for (const HistoryEntry& entry : stored_history())
        files.push_back(entry.name + entry.extension);
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected = {dolby_title + ".mp4", hires_title + ".mkv"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
}
