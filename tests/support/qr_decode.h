#pragma once

#include <string>

// The text of the QR code in a picture (PNG, JPEG, ...), read with zbar as a phone's scanner
// would; empty when the picture holds no readable QR code.
std::string decode_qr(const std::string& picture);
