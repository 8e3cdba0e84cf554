#include "videosite/saved_sign_in.h"

#include "data/file_paths.h"
#include "data/packed_form.h"

#include <cstdio>

bool save_sign_in(const std::string& path, const std::string& cookies)
{
    const std::string packed = pack(cookies);
    // The cookies sign the account in: nobody but their owner may read them.
    return !packed.empty() && write_file(path, packed, true);
}

std::string load_sign_in(const std::string& path)
{
    return unpack(read_file(path).value_or(""));
}

bool clear_sign_in(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}
