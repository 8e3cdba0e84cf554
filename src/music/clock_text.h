#pragma once

#include <string>

// A number of seconds as the player's clock shows it: "mm:ss", or "hh:mm:ss" from one hour on
// (fractions cut off; hours count modulo 24). 75.9 gives "01:15", 3725 "01:02:05".
std::string clock_text(double seconds);
