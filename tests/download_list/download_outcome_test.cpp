// The one tip a download command shows for the parts it asked for.
#include "download/download_outcome.h"

#include <gtest/gtest.h>

namespace {

using O = DownloadOutcome;

// Each case pairs the outcomes of one command's parts with the tip batch_tip must give. An empty
// list and a list of only NoVideo give the same tip. In a mixed batch the text counts created
// parts, existing parts (FileExists and TaskExists together) and failed parts (VideoFailed and
// AudioFailed together). For example, eight FileExists plus one TaskExists read as "9个已经存在". In
// these cases the flag is false wherever a part failed, even when another part was created.
TEST(BatchTip, TellsWhatBecameOfTheWholeBatch)
{
    struct Case
    {
        const char* name;
        std::vector<DownloadOutcome> outcomes;
        OutcomeTip tip;
    };
    const Case cases[] = {
        {"nothing chosen", {}, {false, "没有选中要下载的视频"}},
        {"no video resolved", {O::NoVideo, O::NoVideo}, {false, "没有选中要下载的视频"}},
        {"one created", {O::VideoCreated}, {true, "解析任务创建完成"}},
        {"all created", {O::VideoCreated, O::VideoCreated}, {true, "解析任务创建完成"}},
        {"all files there", {O::FileExists, O::FileExists}, {false, "文件已经存在"}},
        {"all rows there", {O::TaskExists}, {false, "任务已经存在"}},
        {"audio failed", {O::AudioFailed}, {false, "音频任务创建失败"}},
        {"one new, nine there",
         {O::FileExists, O::FileExists, O::FileExists, O::FileExists, O::VideoCreated,
          O::FileExists, O::TaskExists, O::FileExists, O::FileExists, O::FileExists},
         {true, "已创建1个任务，9个已经存在"}},
        {"five and five",
         {O::VideoCreated, O::FileExists, O::VideoCreated, O::FileExists, O::VideoCreated,
          O::FileExists, O::VideoCreated, O::FileExists, O::VideoCreated, O::FileExists},
         {true, "已创建5个任务，5个已经存在"}},
        {"some failed",
         {O::VideoCreated, O::VideoFailed, O::AudioFailed, O::TaskExists},
         {false, "已创建1个任务，1个已经存在，2个创建失败"}},
        {"failed and there", {O::VideoFailed, O::FileExists}, {false, "1个已经存在，1个创建失败"}},
    };
    // Streaming the case name means a failing expectation reports which batch broke.
    for (const Case& c : cases)
        EXPECT_EQ(batch_tip(c.outcomes), c.tip) << c.name;
}

} // namespace
