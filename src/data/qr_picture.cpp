/*
 * Encodes the text with libqrencode at error correction level M, adds a four-module white border
 * and scales each module to a square of module_pixels greyscale pixels. The picture is built as
 * raw PNG rows, each led by a zero filter byte; grey_png deflates them with zlib and wraps them
 * after the PNG signature in IHDR, IDAT and IEND chunks, each closed by a CRC.
 */
#include "data/qr_picture.h"

#include <memory>
#include <qrencode.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr int quiet_zone_modules = 4;

void append_big_endian(std::string& out, std::uint32_t value)
{
    // Most significant byte first, the order PNG uses for lengths, sizes and CRCs.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// One PNG chunk: length, type, data and the CRC of type and data.
void append_chunk(std::string& png, const char* type, const std::string& data)
{
    append_big_endian(png, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the four type bytes and the data, but not the length.
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    append_big_endian(
        png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
}

// An 8-bit greyscale PNG of `side` × `side` pixels; each row of `rows` starts with its filter
// byte.
std::string grey_png(std::uint32_t side, const std::string& rows)
{
    // compressBound gives the worst-case deflated size; the buffer is cut to the real size
    // afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                 reinterpret_cast<const Bytef*>(rows.data()),
                 static_cast<uLong>(rows.size())) != Z_OK)
        return {};
    packed.resize(packed_size);

    std::string header;
    append_big_endian(header, side);
    append_big_endian(header, side);
    header +=
        std::string{8, 0, 0, 0, 0}; // 8-bit depth, greyscale, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", packed);
    append_chunk(png, "IEND", {});
    return png;
}

} // namespace

std::string qr_picture(std::string_view text, int module_pixels)
{
    const std::string data(text);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || module_pixels < 1)
        return {};
    // A version 1 code is 21 modules wide, so 29 with the border, and at 6 pixels a module the
    // side is 174 pixels.
    const int modules = code->width + 2 * quiet_zone_modules;
    const auto side = static_cast<std::uint32_t>(modules * module_pixels);
    std::string rows;
    rows.reserve((side + 1) * side);
    for (int y = 0; y < modules; ++y) {
        std::string row(1, '\0');
        for (int x = 0; x < modules; ++x) {
            const int qx = x - quiet_zone_modules;
            const int qy = y - quiet_zone_modules;
            const bool inside = qx >= 0 && qy >= 0 && qx < code->width && qy < code->width;
            // The lowest bit of a module is set for a dark one.
            const bool dark = inside && (code->data[qy * code->width + qx] & 1) != 0;
            row.append(static_cast<std::size_t>(module_pixels), dark ? '\0' : '\xFF');
        }
        // Repeating the row module_pixels times makes each module a square.
        for (int repeat = 0; repeat < module_pixels; ++repeat)
            rows += row;
    }
    return grey_png(side, rows);
}
