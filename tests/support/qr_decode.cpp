/*
 * Decodes the picture with Qt, packs its grey rows tightly into one buffer and lets zbar scan that
 * buffer for QR codes alone.
 */
#include "support/qr_decode.h"

#include <QImage>
#include <zbar.h>

std::string decode_qr(const std::string& picture)
{
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(picture.data()),
                                    static_cast<int>(picture.size()));
    // Bytes Qt cannot decode give the empty result.
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_Grayscale8);
    // zbar wants the grey bytes without the row padding QImage may add.
    std::string grey;
    for (int y = 0; y < image.height(); ++y)
        grey.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                    static_cast<std::size_t>(image.width()));
    zbar::ImageScanner scanner;
    // Every symbology is switched off first, so other barcodes in the picture are not reported.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // Y800 is zbar's one-byte-per-pixel grey format, matching the width times height bytes of
    // grey.
    zbar::Image frame(static_cast<unsigned>(image.width()), static_cast<unsigned>(image.height()),
                      "Y800", grey.data(), grey.size());
    if (scanner.scan(frame) <= 0)
        return {};
    // When several codes are found, only the first symbol's text comes back.
    return frame.symbol_begin()->get_data();
}
