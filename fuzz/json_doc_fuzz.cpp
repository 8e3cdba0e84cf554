// Feeds arbitrary bytes to JsonDoc: as a document (with and without \u decoding) and, cut at the
// first line feed, as a path to read and write.
#include "data/json_doc.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view path = input.substr(0, std::min<std::size_t>(input.find('\n'), 64));
    const int options = size > 0 && (data[size - 1] & 1) ? 1 : 0;

    JsonDoc doc;
    int error = 0;
    std::size_t stop = 0;
    const bool parsed = doc.parse(input, options, &error, &stop);
    if (parsed != (error == 0) || stop > size)
        __builtin_trap();

    for (const std::string_view read : {path, std::string_view("data.result[8].data[0].title"),
                                        std::string_view("[0][1]"), std::string_view("")}) {
        const std::string text = doc.get_text(read);
        (void)text;
        (void)doc.get_int(read);
        if (doc.count(read) < 0)
            __builtin_trap();
    }
    doc.set_null(path);
    (void)doc.get_text(path);
    doc.set_null("data.x[0].y");
    (void)doc.count("");
    doc.clear();
    doc.set_null(path);
    (void)doc.get_int(path);
    return 0;
}
