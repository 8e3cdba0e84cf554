/*
 * Tests `md5_hex` in upper case, lower case and short form, over bytes that contain zeros, and
 * `md5_file_hex`, which must match `md5_hex` of the file's bytes and give "" for a missing file or
 * a folder.
 */
#include "data/md5.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

TEST(Md5Hex, DigestInEachForm)
{
    struct Case
    {
        const char* bytes;
        bool upper;
        bool short_form;
        const char* digest;
    };
    // The short form is the middle 16 hex digits: for "", characters 9 to 24 of the full digest
    // give "8F00B204E9800998".
    const Case cases[] = {
        {"", true, false, "D41D8CD98F00B204E9800998ECF8427E"},
        {"", false, false, "d41d8cd98f00b204e9800998ecf8427e"},
        {"", true, true, "8F00B204E9800998"},
        {"abc", true, false, "900150983CD24FB0D6963F7D28E17F72"},
        {"abc", false, false, "900150983cd24fb0d6963f7d28e17f72"},
        {"abc", false, true, "3cd24fb0d6963f7d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5_hex(c.bytes, c.upper, c.short_form), c.digest)
            << "\"" << c.bytes << "\" upper=" << c.upper << " short=" << c.short_form;
}

TEST(Md5Hex, HashesBinaryBytesWholly)
{
    // An embedded zero byte is part of the data, not its end.
    EXPECT_NE(md5_hex(std::string_view("a\0b", 3)), md5_hex("a"));
}

TEST(Md5FileHex, ReadsTheFileInPartsToTheSameDigest)
{
    TempDir folder;
    // The sizes are empty, tiny, and a size that is not a round multiple of any block, so a file
    // read in parts ends on a partial part.
    for (const std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(200 * 1024 + 7)}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 31);
        const auto path = folder / ("file" + std::to_string(size));
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(md5_file_hex(path.string()), md5_hex(bytes)) << size << " bytes";
    }
    EXPECT_EQ(md5_file_hex((folder / "missing").string()), "");
    EXPECT_EQ(md5_file_hex(folder.path().string()), "") << "a folder";
}
