/*
 * Tests `pack` and `unpack`. Packed data is a four-byte magic, the unpacked length as a
 * little-endian 32-bit number, and then a zlib stream. `unpack` must give "" for anything that
 * breaks this layout. It also tests `split_skins`, which cuts unpacked skin data at runs of seven
 * 0x07 bytes.
 */
#include "data/packed_form.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace {

// These are the four bytes every packed form starts with, compared byte for byte and not decoded.
const std::string header_magic("\x0D\x0F\x3E\x03", 4);

std::string random_bytes(std::size_t size)
{
    // The fixed seed makes the "random" data the same in every run.
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Least significant byte first, matching the length field in the header.
std::string le32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The packed form built by hand with zlib, to check the layout rather than trust pack().
std::string packed_by_hand(const std::string& data, std::uint32_t stated)
{
    // `compressBound` gives the largest size the stream can take. `compress2` then sets `size` to
    // the actual length, and the string is cut to it.
    uLongf size = compressBound(data.size());
    std::string stream(size, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), data.size(), Z_DEFAULT_COMPRESSION);
    stream.resize(size);
    return header_magic + le32(stated) + stream;
}

} // namespace

TEST(PackedForm, RoundTrips)
{
    const std::pair<const char*, std::string> cases[] = {
        {"one byte", "x"},
        {"cookie text", "SESSDATA=abc%2C123; bili_jct=def; DedeUserID=42"},
        {"1 MB random", random_bytes(1024 * 1024)},
        {"1 MB zeros", std::string(1024 * 1024, '\0')},
    };
    for (const auto& [name, data] : cases) {
        const auto packed = pack(data);
        ASSERT_GT(packed.size(), 8u) << name;
        // The first eight bytes are the magic and the exact unpacked length.
        EXPECT_EQ(packed.substr(0, 8), header_magic + le32(static_cast<std::uint32_t>(data.size())))
            << name;
        EXPECT_EQ(unpack(packed), data) << name;
        // `unpack` must also read a stream made by zlib directly, not only one made by `pack`.
        EXPECT_EQ(unpack(packed_by_hand(data, static_cast<std::uint32_t>(data.size()))), data)
            << name;
    }
}

TEST(PackedForm, EmptyDataIsTheHeaderAlone)
{
    // Empty data packs to the eight-byte header with no zlib stream after it.
    EXPECT_EQ(pack(""), header_magic + le32(0));
    EXPECT_EQ(unpack(header_magic + le32(0)), "");
}

TEST(PackedForm, BrokenInputUnpacksToNothing)
{
    const std::string data = "SESSDATA=abc; bili_jct=def " + std::string(200, 'q');
    const auto good = pack(data);
    ASSERT_EQ(unpack(good), data);

    std::string bad_magic = good;
    bad_magic[2] = 0x3F;
    std::string corrupt = good;
    // Flipping bits in the middle damages the compressed data itself.
    corrupt[good.size() / 2] = static_cast<char>(corrupt[good.size() / 2] ^ 0x55);
    std::string bad_checksum = good;
    // The last bytes of a zlib stream are its Adler-32 checksum, so this damages only the
    // checksum.
    bad_checksum.back() = static_cast<char>(bad_checksum.back() ^ 1);

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"short header", header_magic + "\x01"},
        {"wrong magic", bad_magic},
        {"corrupt stream", corrupt},
        {"bad checksum", bad_checksum},
        {"truncated stream", good.substr(0, good.size() - 5)},
        {"header only with a length", header_magic + le32(5)},
        {"length larger than the data", packed_by_hand(data, data.size() + 1)},
        {"length smaller than the data", packed_by_hand(data, data.size() - 1)},
        {"length of 4 GB", packed_by_hand(data, 0xFFFFFFFF)},
        {"not zlib at all", header_magic + le32(3) + "abc"},
    };
    for (const auto& [name, packed] : cases)
        EXPECT_EQ(unpack(packed), "") << name;
}

TEST(PackedForm, SplitsSkinsAtSevenBells)
{
    const std::string bells(7, '\x07');
    // Exactly seven bells separate. Nine in a row split at the first seven and leave two bells at
    // the start of the next segment, while six do not split. Empty input gives no segments, and a
    // trailing separator gives a trailing empty one.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a" + bells + "b" + bells + "c", {"a", "b", "c"}},
        {"a" + bells + bells + "c", {"a", "", "c"}},
        {"a" + bells, {"a", ""}},
        {"a\x07\x07" + bells + "b",
         {"a", "\x07\x07"
               "b"}},
        {"a\x07\x07\x07\x07\x07\x07"
         "b",
         {"a\x07\x07\x07\x07\x07\x07"
          "b"}},
    };
    for (const auto& [bytes, segments] : cases)
        EXPECT_EQ(split_skins(bytes), segments) << bytes.size() << " bytes";
}

TEST(PackedForm, SkinFileUnpacksAndSplits)
{
    const std::string sheet_a = "QProgressBar { background: #fff; }";
    const std::string sheet_b = "QProgressBar::chunk { background: #0af; }";
    const auto packed = pack(sheet_a + std::string(7, '\x07') + sheet_b);
    EXPECT_EQ(split_skins(unpack(packed)), (std::vector<std::string>{sheet_a, sheet_b}));
}
