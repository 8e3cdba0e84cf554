/*
 * Formats a counter: below 10001 it is shown as is, otherwise as hundredths of 10 000 rounded half
 * up, with trailing fraction zeros dropped.
 */
#include "videosite/count_text.h"

std::string count_text(long long count)
{
    if (count < 10001)
        return std::to_string(count);
    // Hundredths of 10 000, rounded half up without overflowing.
    const long long hundredths = count / 100 + (count % 100 >= 50 ? 1 : 0);
    // For 123456, hundredths is 1235, giving "12" and ".35"; for 100000 the fraction is 0 and the
    // text is "10".
    std::string text = std::to_string(hundredths / 100);
    const int fraction = static_cast<int>(hundredths % 100);
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text + "万";
}
