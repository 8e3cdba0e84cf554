#pragma once

#include "net/web_action.h"

#include <chrono>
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

// What a wallpaper list request gives when no list could be read: no complete 2xx answer, or
// one that is not JSON.
inline constexpr int unread_wallpaper_list = -1;

// The client of the public wallpaper catalogue: the category list from the content host, the
// lists of wallpapers (newest first, or of one category) from the main host, each a GET over
// plain HTTP whose "data" array is read member by member. The catalogue sends every value as a
// string; numbers are read from them.
class WallpaperCatalog
{
public:
    // Hosts as "http://host[:port]", without a trailing "/".
    WallpaperCatalog(std::string content_host, std::string main_host);

    // A copy for one user action that starts now, made on the window thread: its requests (those
    // of the copies made of it too) all end by one deadline, the action time limit from now.
    WallpaperCatalog for_action() const;
    // A copy whose requests end at once, as failures, when `stop` is requested.
    WallpaperCatalog with_stop(std::stop_token stop) const;
    // How long the action of a for_action copy may take in all: 15 s unless set otherwise.
    void set_action_time_limit(std::chrono::milliseconds limit) { action_time_limit_ = limit; }
    // Whether a request of this copy's action could not reach its host.
    bool unreached() const { return action_.unreached(); }

    // Replaces `list` with the categories and returns how many there are; on a failed answer
    // `list` is emptied and the result is 0.
    int categories(std::vector<WallpaperCategory>& list) const;

    // The wallpapers of category `cid` from catalogue offset `start` (1 for the first page).
    // When the answer holds wallpapers they replace `list` and their number is returned;
    // otherwise `list` keeps its contents and the result is 0 for an answer without wallpapers (a
    // page past the end), unread_wallpaper_list when no list could be read. A start below 1
    // counts as 1.
    int by_category(int cid, int start, int count, std::vector<Wallpaper>& list) const;

    // The newest wallpapers from offset `start`, by the same rules.
    int latest(int start, int count, std::vector<Wallpaper>& list) const;

    // The wallpaper's thumbnail (its 1024 × 768 form), fetched as part of this copy's action:
    // the body of a complete 2xx answer, at most an answer's byte limit long; empty otherwise.
    std::string thumbnail(const Wallpaper& wallpaper) const;

private:
    int wallpapers(const std::string& query, std::vector<Wallpaper>& list) const;
    std::string get(const std::string& address) const;

    std::string content_host_;
    std::string main_host_;
    std::chrono::milliseconds action_time_limit_ = default_action_time_limit;
    WebAction action_;
};
