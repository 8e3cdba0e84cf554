/*
 * Checks DownloadEngine's static helpers, which need no running engine: the size text, the texts
 * for each state and failure code, and build_param. build_param lays a TaskRequest out as a
 * 26564-byte record of zero-padded UTF-16LE text fields and 32-bit little-endian flags at fixed
 * offsets. Texts too long for their field make it return an empty record instead.
 */
#include "download/download_engine.h"
#include "xl/xl_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// The UTF-16LE bytes of a text with its terminating zero.
std::string utf16_field(const std::u16string& text)
{
    // Writes each UTF-16 unit low byte first, as the record does, so u"ab" becomes a, 0, b, 0 and
    // then two zero bytes. A character outside the basic plane arrives here already as two units.
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes + std::string(2, '\0');
}

} // namespace

TEST(DownloadEngineTexts, FormatSizeCountsInStepsOf1024)
{
    struct Case
    {
        std::int64_t bytes;
        const char* text;
    };
    // Sizes under 1024 stay in bytes; larger ones are divided by 1024 per unit and shown with at
    // most two decimals, trailing zeros dropped, so 1100/1024 = 1.074 shows as 1.07. 1048575 is
    // 1023.999 KB and rounds to 1024 KB, so the unit is picked before rounding.
    const Case cases[] = {
        {0, "0 Byte"},
        {1, "1 Byte"},
        {1023, "1023 Byte"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {1100, "1.07 KB"},
        {1048575, "1024 KB"},
        {1048576, "1 MB"},
        {5 * 1048576 + 262144, "5.25 MB"},
        {1073741824, "1 GB"},
        {1099511627776, "1 TB"},
        {1125899906842624, "1 PB"},
        {1152921504606846976, "1 EB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadEngine::format_size(c.bytes), c.text) << c.bytes;
}

TEST(DownloadEngineTexts, StateAndFailureTexts)
{
    struct Case
    {
        std::int32_t value;
        const char* state;
        const char* failure;
    };
    // States 0 to 6 have their own texts, and anything else reads as 未知. Failure codes come in
    // groups with gaps: a code with no text, such as 8, 53, 68 or -1, gives 未知, while 0 gives the
    // distinct 未知错误.
    const Case cases[] = {
        {0, "未知", "未知错误"},
        {1, "错误", "创建文件失败"},
        {2, "停止", "写文件失败"},
        {3, "下载中", "读文件失败"},
        {4, "完成", "重命名失败"},
        {5, "准备下载", "文件片校验失败"},
        {6, "正在停止", "文件全文校验失败"},
        {7, "未知", "删除文件失败"},
        {8, "未知", "未知"},
        {9, "未知", "磁盘空间不足"},
        {16, "未知", "无效的下载地址"},
        {17, "未知", "文件不存在(404)"},
        {18, "未知", "服务器拒绝请求"},
        {19, "未知", "文件大小已变化"},
        {32, "未知", "代理类型未知"},
        {33, "未知", "代理认证失败"},
        {48, "未知", "Http下载中无ip可用"},
        {49, "未知", "连接被拒绝"},
        {50, "未知", "连接中断"},
        {51, "未知", "安全连接失败"},
        {52, "未知", "证书不受信任"},
        {53, "未知", "未知"},
        {64, "未知", "任务超时"},
        {65, "未知", "任务取消"},
        {66, "未知", "MINITP崩溃"},
        {67, "未知", "TaskID非法"},
        {68, "未知", "未知"},
        {-1, "未知", "未知"},
    };
    for (const auto& c : cases) {
        TaskStatus status;
        status.state = c.value;
        status.fail_code = c.value;
        EXPECT_EQ(DownloadEngine::state_text(status), c.state) << c.value;
        EXPECT_EQ(DownloadEngine::fail_text(status), c.failure) << c.value;
    }
}

TEST(DownloadEngineTexts, BuildParamLaysOutTheRecord)
{
    TaskRequest request;
    request.url = "https://upos.example.com/v.m4s?e=1&f=2";
    request.referer = "https://www.bilibili.com/";
    request.cookies = "SESSDATA=a%2Cb; bili_jct=c";
    request.file_name = "视频😀.mp4";
    request.save_dir = "/home/u/Data/Video/标题/temp/";
    request.no_auto_rename = true;
    request.resume = true;
    const std::string record = DownloadEngine::build_param(request);
    ASSERT_EQ(record.size(), 26564u);

    struct Field
    {
        const char* name;
        std::size_t offset;
        std::size_t size;
        std::string bytes;
    };
    // The url and referer fields hold 2084 UTF-16 units each, room for 2083 characters and the
    // terminator. The file name and folder fields hold 260 units each, and cookies hold 4096. The
    // emoji takes two units of the name.
    const Field fields[] = {
        {"leading zero", 0, 4, ""},
        {"url", 4, 4168, utf16_field(u"https://upos.example.com/v.m4s?e=1&f=2")},
        {"referer", 4172, 4168, utf16_field(u"https://www.bilibili.com/")},
        {"cookies", 8340, 8192, utf16_field(u"SESSDATA=a%2Cb; bili_jct=c")},
        {"file name", 16532, 520, utf16_field(u"视频😀.mp4")},
        {"gap after name", 17052, 520, ""},
        {"save dir", 17572, 520, utf16_field(u"/home/u/Data/Video/标题/temp/")},
        {"gap after folder", 18092, 264, ""},
        {"origin only", 18356, 4, ""},
        {"fixed five", 18360, 4, std::string("\x05", 1)},
        {"no auto rename", 18364, 4, std::string("\x01", 1)},
        {"resume", 18368, 4, std::string("\x01", 1)},
        {"fixed one", 18372, 4, std::string("\x01", 1)},
        {"tail", 18376, 8188, ""},
    };
    std::size_t covered = 0;
    for (const auto& field : fields) {
        std::string expected = field.bytes;
        expected.resize(field.size, '\0');
        EXPECT_EQ(record.substr(field.offset, field.size), expected) << field.name;
        // Each field must start where the one before it ended, and the last must end at the
        // record's size, so the table covers every byte exactly once.
        EXPECT_EQ(field.offset, covered) << field.name;
        covered = field.offset + field.size;
    }
    EXPECT_EQ(covered, record.size());
}

TEST(DownloadEngineTexts, BuildParamFlagsAndEmptyTexts)
{
    TaskRequest request;
    request.url = "http://a/b";
    request.file_name = "b";
    request.save_dir = "/d/";
    request.origin_only = true;
    const std::string record = DownloadEngine::build_param(request);
    ASSERT_EQ(record.size(), 26564u);
    EXPECT_EQ(record.substr(4172, 4168), std::string(4168, '\0')) << "empty referer";
    EXPECT_EQ(record.substr(8340, 8192), std::string(8192, '\0')) << "empty cookies";
    // origin_only sets the 32-bit flag at 18356 to 1. no_auto_rename and resume default to 0,
    // which leaves all 8 bytes at 18364 zero.
    EXPECT_EQ(record.substr(18356, 4), std::string("\x01\0\0\0", 4)) << "origin only";
    EXPECT_EQ(record.substr(18364, 8), std::string(8, '\0')) << "no rename, no resume";
}

// Backup addresses follow, one a line, in the record's zero-filled tail while whole ones fit;
// those that are not web addresses are left out.
TEST(DownloadEngineTexts, BuildParamCarriesTheBackupAddressesThatFit)
{
    TaskRequest request;
    request.url = "http://a/b";
    request.file_name = "b";
    request.save_dir = "/d/";
    const std::string long_address = "http://c/" + std::string(4050, 'x');
    request.backup_urls = {"https://m1/b", "ftp://m2/b", "http://m3/b", long_address,
                           "http://m4/b"};
    const std::string record = DownloadEngine::build_param(request);
    ASSERT_EQ(record.size(), 26564u);
    EXPECT_EQ(
        xl::read_text_field(reinterpret_cast<const std::uint8_t*>(record.data()), 18376, 8188),
        "https://m1/b\nhttp://m3/b\n" + long_address);
    request.backup_urls = {};
    EXPECT_EQ(DownloadEngine::build_param(request).substr(18376), std::string(8188, '\0'));
}

TEST(DownloadEngineTexts, BuildParamRefusesTextsLongerThanTheirField)
{
    struct Case
    {
        const char* name;
        std::size_t url_length;
        std::size_t name_length;
        bool fits;
    };
    const Case cases[] = {
        {"longest address", 2083, 10, true},
        {"address one too long", 2084, 10, false},
        {"longest file name", 10, 259, true},
        {"file name one too long", 10, 260, false},
    };
    for (const auto& c : cases) {
        TaskRequest request;
        request.url = "http://h/" + std::string(c.url_length - 9, 'a');
        request.file_name = std::string(c.name_length, 'n');
        request.save_dir = "/d/";
        EXPECT_EQ(DownloadEngine::build_param(request).size(), c.fits ? 26564u : 0u) << c.name;
    }
}
