#include "data/version.h"

#include <cstdio>

// Until the window exists the program introduces itself with its version.
int main()
{
    std::printf("Tarnel %s\n", own_file_version().c_str());
    return 0;
}
