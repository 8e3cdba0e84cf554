/*
 * Tests the file helpers: `file_name_of` takes the last path segment, `ensure_directory` creates
 * nested folders, `write_file` and `read_file` replace and read whole files, and
 * `single_segment_name` and `title_folder_name` turn titles into one-segment names. `write_file`
 * is expected to replace a file wholly, leave no temporary file beside it, and create owner-only
 * files on request. The name helpers must never yield a name that leaves the folder, and they keep
 * long names within a fixed byte budget.
 */
#include "data/file_paths.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(FileNameOf, LastSegmentOfPathOrAddress)
{
    struct Case
    {
        const char* path;
        bool with_extension;
        const char* name;
    };
    // Either '/' or '\\' ends a segment, even inside a query: "a.jpg?u=x/y.png" gives "y.png".
    // Dropping the extension cuts at the last dot, so "file.tar.gz" gives "file.tar". A trailing
    // separator gives "". ".hidden" gives "" because its only dot is first. "my.file name" keeps
    // everything because " name" holds a blank.
    const Case cases[] = {
        {"https://i0.hdslb.com/bfs/archive/abc.jpg", true, "abc.jpg"},
        {"https://i0.hdslb.com/bfs/archive/abc.jpg", false, "abc"},
        {"http://h/a.jpg?w=1", true, "a.jpg?w=1"},
        {"http://h/a.jpg?u=x/y.png", true, "y.png"},
        {"C:\\dir\\file.tar.gz", false, "file.tar"},
        {"/data/dir/", true, ""},
        {"C:\\dir\\", true, ""},
        {"plain.txt", true, "plain.txt"},
        {"plain", false, "plain"},
        {"dir/.hidden", false, ""},
        {"dir/my.file name", false, "my.file name"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file_name_of(c.path, c.with_extension), c.name)
            << c.path << " with extension " << c.with_extension;
}

TEST(EnsureDirectory, CreatesEveryMissingLevel)
{
    TempDir dir;
    const auto nested = (dir / "a/b/c").string();
    // Calling it again on an existing folder still succeeds, and a trailing slash is accepted.
    EXPECT_TRUE(ensure_directory(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(ensure_directory(nested));
    EXPECT_TRUE(ensure_directory((dir / "x/y/").string()));
    EXPECT_TRUE(fs::is_directory(dir / "x/y"));

    ASSERT_TRUE(write_file((dir / "file").string(), "data"));
    // This fails when a file occupies the path or one of its levels, and on an empty path.
    EXPECT_FALSE(ensure_directory((dir / "file").string()));
    EXPECT_FALSE(ensure_directory((dir / "file/below").string()));
    EXPECT_FALSE(ensure_directory(""));
}

TEST(WriteFile, ReplacesWhollyAndReadsBack)
{
    TempDir dir;
    const auto path = (dir / "数据.bin").string();
    // The four bytes include a zero and 0xFF, checking that the write is binary and not cut at the
    // zero. The file name is non-ASCII.
    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(write_file(path, bytes));
    EXPECT_EQ(read_file(path), bytes);
    ASSERT_TRUE(write_file(path, "shorter"));
    EXPECT_EQ(read_file(path), "shorter");
    ASSERT_TRUE(write_file(path, ""));
    EXPECT_EQ(read_file(path), "");
    // Only the target is left: no temporary file remains beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFile, FailureLeavesNothingBehind)
{
    TempDir dir;
    EXPECT_FALSE(write_file((dir / "missing/file").string(), "x"));
    fs::create_directory(dir / "folder");
    // Writing onto a folder fails and leaves the folder as it was. The count of 1 shows no
    // temporary file survived either failure.
    EXPECT_FALSE(write_file((dir / "folder").string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFile, OwnerOnlyFileIsNotReadableByOthers)
{
    TempDir dir;
    const auto path = (dir / "UserData.db").string();
    // The third argument asks for an owner-only file, whose permission bits must be exactly 0600.
    ASSERT_TRUE(write_file(path, "secret", true));
    struct stat info
    {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ReadFile, NothingForMissingFileOrFolder)
{
    TempDir dir;
    EXPECT_FALSE(read_file((dir / "missing").string()).has_value());
    // A missing file and a folder both give no value, unlike an empty file, which reads as "".
    EXPECT_FALSE(read_file(dir.path().string()).has_value());
}

TEST(SingleSegmentName, KeepsWhatAFileNameHoldsAndNeverLeavesTheFolder)
{
    using namespace std::string_literals;
    // Each separator, NUL, CR and LF becomes "_". So does a leading dot, which turns "." into "_"
    // and ".." into "_.". An empty name becomes "_". Other characters, including full-width
    // punctuation, emoji and a trailing dot, are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"song", "song"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"../../x", "_._.._x"},
        {".", "_"},
        {"..", "_."},
        {"...", "_.."},
        {".hidden", "_hidden"},
        {"", "_"},
        {"/", "_"},
        {"a\0/../b"s, "a__.._b"},
        {"a\r\nb", "a__b"},
        {"歌 名", "歌 名"},
        {"Imash li surce", "Imash li surce"},
        {"标题：第一集（上）…", "标题：第一集（上）…"},
        {"夜曲 😀 v1.2", "夜曲 😀 v1.2"},
        {"a.b.", "a.b."},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(single_segment_name(text), name) << text;
}

std::string repeated(const std::string& text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// File systems hold 255 bytes of name; names leave room for an extension and a side file's
// suffix, and a cut never splits a character nor drops the extension.
TEST(SingleSegmentName, ALongNameIsCutAtAWholeCharacterKeepingItsExtension)
{
    // The budget is 240 bytes. For example, 300 × "长" (3 bytes each) keeps 80 characters (240
    // bytes). With ".jpg" it keeps 78, since 234 + 4 = 238. An emoji is 4 bytes, so "a" plus 59 of
    // them makes 237, while 60 would exceed 240. "../" becomes "_._" and leaves room for 79.
    const std::string long_title = repeated("长", 300);
    const std::pair<std::string, std::string> cases[] = {
        {long_title, repeated("长", 80)},
        {long_title + ".jpg", repeated("长", 78) + ".jpg"},
        {"a" + repeated("😀", 100), "a" + repeated("😀", 59)},
        {"../" + long_title, "_._" + repeated("长", 79)},
        {std::string(240, 'x'), std::string(240, 'x')},
        {std::string(241, 'x') + ".mp3", std::string(236, 'x') + ".mp3"},
        // After the last dot comes a blank or too much for an extension: it is cut like the rest.
        {long_title + ". 完", repeated("长", 80)},
        {long_title + "." + std::string(20, 'x'), repeated("长", 80)},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(single_segment_name(text), name) << text.size() << " bytes";
}

TEST(TitleFolderName, OneRuleForTheVideoAndTheCoverFolder)
{
    using namespace std::string_literals;
    // These cases show the same results that `single_segment_name` gives.
    const std::pair<std::string, const char*> cases[] = {
        {"【MV】洛天依", "【MV】洛天依"},
        {"AC/DC: Live", "AC_DC: Live"},
        {"..", "_."},
        {"", "_"},
        {"a\0b"s, "a_b"},
        {"第1部分", "第1部分"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(title_folder_name(title), name) << title;
}
