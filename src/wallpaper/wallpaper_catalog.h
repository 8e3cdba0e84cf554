#pragma once

#include <stop_token>
#include <string>
#include <vector>

// One category of the wallpaper catalogue.
struct WallpaperCategory
{
    int id = 0;
    std::string name;
    int order_num = 0;
    std::string create_time;

    bool operator==(const WallpaperCategory&) const = default;
};

// One wallpaper of a catalogue list: the full picture (`url`), its smaller forms and the same
// picture scaled to common screen sizes (`img_<width>_<height>`).
struct Wallpaper
{
    int id = 0;
    int class_id = 0;
    std::string resolution;
    std::string url;
    std::string url_thumb;
    std::string url_mid;
    int download_times = 0;
    int imgcut = 0;
    std::string tag;
    std::string create_time;
    std::string update_time;
    std::string utag;
    std::string img_1600_900;
    std::string img_1440_900;
    std::string img_1366_768;
    std::string img_1280_800;
    std::string img_1280_1024;
    std::string img_1024_768;

    bool operator==(const Wallpaper&) const = default;
};

// How many wallpapers a page of the catalogue holds.
inline constexpr int wallpaper_page_size = 27;

// The client of the public wallpaper catalogue: the category list from the content host, the
// lists of wallpapers (newest first, or of one category) from the main host, each a GET over
// plain HTTP whose "data" array is read member by member. The catalogue sends every value as a
// string; numbers are read from them.
class WallpaperCatalog
{
public:
    // Hosts as "http://host[:port]", without a trailing "/".
    WallpaperCatalog(std::string content_host, std::string main_host);

    // A copy whose requests end at once, as failures, when `stop` is requested.
    WallpaperCatalog with_stop(std::stop_token stop) const;

    // Replaces `list` with the categories and returns how many there are; on a failed answer
    // `list` is emptied and the result is 0.
    int categories(std::vector<WallpaperCategory>& list) const;

    // The wallpapers of category `cid` from catalogue offset `start` (1 for the first page).
    // When the answer holds wallpapers they replace `list` and their number is returned;
    // otherwise (a failed answer, a page past the end) `list` keeps its contents and 0 is
    // returned. A start below 1 counts as 1.
    int by_category(int cid, int start, int count, std::vector<Wallpaper>& list) const;

    // The newest wallpapers from offset `start`, by the same rules.
    int latest(int start, int count, std::vector<Wallpaper>& list) const;

private:
    int wallpapers(const std::string& query, std::vector<Wallpaper>& list) const;
    std::string get(const std::string& address) const;

    std::string content_host_;
    std::string main_host_;
    std::stop_token stop_;
};
