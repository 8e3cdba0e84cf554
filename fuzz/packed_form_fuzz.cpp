#include "data/packed_form.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Unpacks arbitrary bytes, and checks that packing the same bytes gives them back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto unpacked = unpack(bytes);
    if (!unpacked.empty() && pack(unpacked).size() < 8)
        std::abort();
    if (unpack(pack(bytes)) != bytes)
        std::abort();
    split_skins(unpacked);
    return 0;
}
