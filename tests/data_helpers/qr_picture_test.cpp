/*
 * Checks that `qr_picture` returns a PNG (by its eight-byte signature) whose code `decode_qr`
 * reads back as the same text, and "" for text too long to fit a code.
 */
#include "data/qr_picture.h"
#include "support/qr_decode.h"

#include <gtest/gtest.h>

TEST(QrPicture, ScansBackToTheText)
{
    const std::string texts[] = {
        "https://account.bilibili.com/h5/account-h5/auth/scan-web?navhide=1&callback=close&"
        "qrcode_key=0e2ac1c0b5a8f3d24c6e9b17f05d83a2&from=",
        "a",
        "洛天依 QR",
    };
    for (const auto& text : texts) {
        const std::string picture = qr_picture(text);
        ASSERT_EQ(picture.substr(0, 8), "\x89PNG\r\n\x1a\n") << text;
        EXPECT_EQ(decode_qr(picture), text) << text;
    }
}

TEST(QrPicture, TextTooLongForACodeGivesNoPicture)
{
    EXPECT_EQ(qr_picture(std::string(5000, 'x')), "");
}
