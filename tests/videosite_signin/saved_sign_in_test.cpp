/*
 * Tests that a saved sign-in file yields its cookies only when it is a packed form within the size
 * limit that the current user owns and alone may write, and that every other file leaves the
 * program signed out without sending the site anything. The helpers build the refused files: a
 * zlib stream padded to a chosen size, a packed form written by hand with any stated size, files
 * with loose modes or another owner, a directory and a fifo. Each test clears the path before
 * making the next case, so no case sees the file the one before it left.
 */
#include "personal_page_fixture.h"
#include "videosite/saved_sign_in.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Unpacked size used by the inflating cases; the text is nearly all repeated 'a', so it deflates
// to a small file.
constexpr std::size_t bomb_size = 16 * 1024 * 1024;

// Least significant byte first: byte i holds bits 8i to 8i+7, so 0x01020304 gives the bytes 04 03
// 02 01.
std::string le32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A zlib stream of the signed-in cookies followed by padding up to `size` bytes, deflated a
// piece at a time so the test never holds the whole text.
std::string deflated_cookies(std::size_t size)
{
    // Zero-initialised so that zalloc, zfree and opaque are null and deflateInit uses zlib's
    // default allocator.
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
    const std::string start = std::string(fake_site_cookies) + "; pad=";
    const std::string padding(64 * 1024, 'a');
    std::string stream;
    char out[16 * 1024];
    std::size_t left = size;
    // The first pass feeds the cookie prefix and later passes feed 64 KiB of padding until `size`
    // bytes are taken; if the prefix were 100 bytes and size 200000, the passes would take 100,
    // then 65536 three times, then 3292. A size below the prefix length cuts the prefix short.
    for (bool first = true; true; first = false) {
        const std::string& piece = first ? start : padding;
        const std::size_t take = std::min(left, piece.size());
        left -= take;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(take);
        // Z_FINISH goes only with the last piece so that the final block is written once; earlier
        // pieces let zlib buffer.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // Output is drained 16 KiB at a time, and a full buffer means deflate may have more to
        // give, so the loop stops only when a call leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            stream.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&z);
    return stream;
}

// The packed-form header stating `size` unpacked bytes, followed by `stream`.
std::string packed_by_hand(std::uint32_t size, const std::string& stream)
{
    // The stated size need not match what the stream inflates to, and the hand-made cases rely on
    // that.
    return std::string("\x0D\x0F\x3E\x03", 4) + le32(size) + stream;
}

// The explicit chmod makes the mode exact whatever the umask or write_file's own mode; the default
// 0600 lets only the owner read or write.
void write_owned(const std::string& path, const std::string& bytes, mode_t mode = 0600)
{
    ASSERT_TRUE(write_file(path, bytes, true));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Saved sign-in files that must not sign anyone in, each made at the given path.
struct RefusedFile
{
    const char* name;
    std::function<void(const std::string& path)> make;
};

std::vector<RefusedFile> refused_files()
{
    // Packed and deflated once, then captured by copy, so the 16 MiB deflate runs once per call
    // rather than once per case.
    const std::string good = pack(fake_site_cookies);
    const std::string bomb = deflated_cookies(bomb_size);
    return {
        {"a good packed form with a tail past the limit",
         [good](const std::string& path) {
             write_owned(path, good + std::string(saved_sign_in_limit, 'x'));
         }},
        {"unpacking to just past the limit",
         [](const std::string& path) {
             // The unpacked text is the cookies, "; pad=" and limit bytes of padding, so it passes
             // the limit by the cookie length plus 6.
             write_owned(path, pack(std::string(fake_site_cookies) +
                                    "; pad=" + std::string(saved_sign_in_limit, 'a')));
         }},
        {"a small file stating and inflating to 16 MiB",
         [bomb](const std::string& path) { write_owned(path, packed_by_hand(bomb_size, bomb)); }},
        {"a small file stating the limit and inflating to 16 MiB",
         [bomb](const std::string& path) {
             // The stated size is within the limit but the stream inflates far beyond it, so the
             // stated size alone must not be believed.
             write_owned(path, packed_by_hand(saved_sign_in_limit, bomb));
         }},
        {"writable by everyone (0666)",
         [good](const std::string& path) { write_owned(path, good, 0666); }},
        {"writable by its group (0620)",
         [good](const std::string& path) { write_owned(path, good, 0620); }},
        {"owned by another user",
         [good](const std::string& path) {
             write_owned(path, good);
             ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
         }},
        {"a directory",
         [](const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); }},
        {"a pipe nobody writes to",
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
}

} // namespace

TEST_F(PersonalPageTest, SavedSignInReadsOnlyATrustedFileWithinTheLimit)
{
    const std::string path = saved_file();
    // A missing file gives nullopt, while every refused file below gives an empty string.
    EXPECT_EQ(load_sign_in(path), std::nullopt) << "no file";
    write_owned(path, pack(fake_site_cookies));
    EXPECT_EQ(load_sign_in(path), fake_site_cookies) << "a good file";
    // A file of the owner that only the owner may change, readable by others, is still theirs.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(load_sign_in(path), fake_site_cookies) << "a good file readable by others";
    for (const auto& file : refused_files()) {
        // remove_all rather than remove, because the previous case may have left a directory.
        std::filesystem::remove_all(path);
        file.make(path);
        EXPECT_EQ(load_sign_in(path), "") << file.name;
    }
}

TEST_F(PersonalPageTest, RefusedSavedSignInLeavesTheProgramSignedOut)
{
    for (const auto& file : refused_files()) {
        std::filesystem::remove_all(saved_file());
        file.make(saved_file());
        // The request count is taken before the restore, so an equal count afterwards shows
        // refused cookies were never sent.
        const auto asked = site_.requests().size();
        page_.restore_saved_sign_in();
        // Lets the restore finish and its tip appear before the checks.
        settle();
        EXPECT_EQ(new_tips(), std::vector<std::string>{"自动登录失败"}) << file.name;
        EXPECT_EQ(profile_page(), 0) << file.name;
        EXPECT_TRUE(account_.cookies.empty()) << file.name;
        EXPECT_EQ(site_.requests().size(), asked) << file.name;
    }
    // The same page signs in once the file is one it can trust.
    std::filesystem::remove_all(saved_file());
    write_owned(saved_file(), pack(fake_site_cookies));
    page_.restore_saved_sign_in();
    settle();
    EXPECT_EQ(new_tips(), std::vector<std::string>{"自动登录成功"});
    EXPECT_EQ(profile_page(), 1);
    EXPECT_EQ(account_.cookies, fake_site_cookies);
}
