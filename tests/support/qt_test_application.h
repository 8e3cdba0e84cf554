#pragma once

// Creates the one QApplication of a test program on Qt's offscreen platform, on first use. It
// lives until the program ends.
void ensure_qt_application();
