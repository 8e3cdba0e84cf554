#pragma once

#include "net/web_fetch.h"

#include <cstddef>
#include <optional>
#include <string>

// The program's content service: a static tree of values and remote-function answers, served by a
// web server (http or https base) or read straight from disk (file:// base). A value or function
// gives empty text when it cannot be had; a fetched file gives nothing.
class ContentService
{
public:
    explicit ContentService(std::string base);

    // The base address, always ending in "/".
    const std::string& base() const { return base_; }

    // `<base>/values/<name>.txt` without its trailing line break.
    std::string value(const std::string& name) const;

    // `<base>/functions/<function>/<param>.txt` without its trailing line break; an empty param
    // reads "_".
    std::string call(const std::string& function, const std::string& param) const;

    // The update list page `<base>/tarnel/update/up.html`; nothing when it could not be had.
    std::optional<std::string> update_page() const;

    // Whether the service answers: its "version" value could be read.
    bool reachable() const;

    // An address with a scheme as it is; one without is relative to the base.
    std::string resolve(const std::string& address) const;

    // The bytes at `address` (resolved first); nothing when they could not be had. http and https
    // go through web_fetch and count only when the transfer completed with a 2xx status within
    // `max_bytes`; file:// is read only from inside a file:// base (the bundled tree on disk),
    // since no other address may reach the disk. Any other address gives nothing.
    std::optional<std::string> fetch(const std::string& address,
                                     std::size_t max_bytes = answer_byte_limit) const;

    // The same bytes written to the file `path` as they arrive, never held in memory whole; the
    // file at `path` is replaced only when all of them could be had, and is left as it was
    // otherwise. True when it was replaced.
    bool fetch_to_file(const std::string& address, const std::string& path,
                       std::size_t max_bytes = file_byte_limit) const;

private:
    // The disk path a file:// address names inside the file:// base; nothing for any other.
    std::optional<std::string> local_path(const std::string& url) const;

    std::string base_;
};
