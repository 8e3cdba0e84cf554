#pragma once

#include <string>

// The bytes of a small PNG picture filled with one grey; each shade gives other bytes.
std::string test_picture(int shade);
