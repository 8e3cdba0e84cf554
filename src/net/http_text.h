#pragma once

#include <string>
#include <vector>

// Small text operations shared by the header and cookie handling of both transports.

// The text without leading and trailing spaces, tabs and line breaks.
std::string trimmed(const std::string& text);

// The position of the first `what` in `text` compared without regard to ASCII case, or npos.
std::string::size_type find_no_case(const std::string& text, const std::string& what,
                                    std::string::size_type from = 0);

// The text cut at every "\r\n"; empty lines are kept, a separator at the end yields no empty line.
std::vector<std::string> split_lines(const std::string& text);
