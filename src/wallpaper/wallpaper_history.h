#pragma once

#include <mutex>
#include <string>
#include <vector>

// The last wallpapers set, newest last, so "上一张壁纸" can set the one before again without the
// network: each a copy in `folder` named by its content (the same picture is kept once, and
// setting it again makes it the newest), at most `kept` of them. Safe to use from several threads.
class WallpaperHistory
{
public:
    static constexpr int default_kept = 10;

    explicit WallpaperHistory(std::string folder, int kept = default_kept);

    // Keeps a copy of the picture file `path` as the newest; false when it cannot be read or
    // written.
    bool remember(const std::string& path);
    // The copies, oldest first.
    std::vector<std::string> copies() const;
    // Lets a copy go: the newest, once the one before it is set again, so the next step goes
    // further back.
    void forget(const std::string& copy);

private:
    std::vector<std::string> copies_locked() const;

    std::string folder_;
    int kept_;
    mutable std::mutex lock_;
};
