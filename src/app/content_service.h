#pragma once

#include <string>

// The program's content service: a static tree of values and remote-function answers, served by a
// web server (http or https base) or read straight from disk (file:// base). Every read gives
// empty text when the item cannot be had, so callers test for emptiness.
class ContentService
{
public:
    // The service named by `endpoints().content`.
    ContentService();
    explicit ContentService(std::string base);

    // The base address, always ending in "/".
    const std::string& base() const { return base_; }

    // `<base>/values/<name>.txt` without its trailing line break.
    std::string value(const std::string& name) const;

    // `<base>/functions/<function>/<param>.txt` without its trailing line break; an empty param
    // reads "_".
    std::string call(const std::string& function, const std::string& param) const;

    // The update list page `<base>/tarnel/update/up.html`.
    std::string update_page() const;

    // Whether the service answers: its "version" value could be read.
    bool reachable() const;

    // An address with a scheme as it is; one without is relative to the base.
    std::string resolve(const std::string& address) const;

    // The bytes at `address` (resolved first). http and https go through web_fetch and count as
    // failed (empty) on an error status; file:// is read only from inside a file:// base, since
    // no other address may reach the disk. Anything else is empty.
    std::string fetch(const std::string& address) const;

private:
    std::string base_;
};
