#pragma once

#include "services/endpoints.h"
#include "support/test_http_server.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// One request as the fake catalogue received it.
struct CatalogueRequest
{
    std::string path;
    // The query's values by name.
    std::map<std::string, std::string> params;
};

// A stand-in for the wallpaper catalogue on 127.0.0.1 over plain HTTP, both of its hosts at one
// address, answering in the shapes of the real service (every value a string):
//   /index.php?c=WallPaper&a=getAllCategoriesV2        the recorded category list
//   /index.php?c=WallPaper&a=getAppsByOrder&start=&count=
//   /index.php?c=WallPaper&a=getAppsByCategory&cid=&start=&count=
//                                                      `count` wallpapers from offset `start`
//                                                      (1-based) of a catalogue of
//                                                      `wallpaper_count` (the same for every
//                                                      category), built from the recorded list;
//                                                      past the end, an empty "data"
//   /full/<n>.jpg                                      wallpaper n's picture, 1280 × 720
//   /thumb/<n>.jpg                                     its 1024 × 768 form (img_1024_768)
// Pictures are real JPEGs drawn with QImage, each wallpaper in its own colour.
class FakeWallpaperCatalogue
{
public:
    explicit FakeWallpaperCatalogue(int wallpaper_count = 40);
    ~FakeWallpaperCatalogue();
    FakeWallpaperCatalogue(const FakeWallpaperCatalogue&) = delete;
    FakeWallpaperCatalogue& operator=(const FakeWallpaperCatalogue&) = delete;

    std::string base_url() const;
    // `base` with both catalogue hosts pointing here.
    Endpoints endpoints_for(Endpoints base) const;
    // The "Configuration/Endpoints.ini" lines that point the program here.
    std::string endpoints_ini() const;

    // The catalogue holds `count` wallpapers from now on.
    void set_wallpaper_count(int count);
    // The "url" of wallpaper n (1-based) in the lists is `url` from now on.
    void set_picture_url(int wallpaper, std::string url);
    // The thumbnail of wallpaper n answers 404 from now on.
    void fail_thumbnail(int wallpaper);
    // The thumbnail of wallpaper n is held back until release_thumbnails.
    void hold_thumbnail(int wallpaper);
    void release_thumbnails();

    std::vector<CatalogueRequest> requests() const;
    // The requests whose path starts with `path`.
    std::vector<CatalogueRequest> requests_to(const std::string& path) const;

    // The JPEG bytes of wallpaper n's picture and of its thumbnail.
    static std::string picture(int wallpaper);
    static std::string thumbnail(int wallpaper);

private:
    void route();
    std::string list_answer(int start, int count) const;
    void serve_thumbnail(int wallpaper, std::string& body, int& status);

    std::unique_ptr<TestHttpServer> server_;
    std::string categories_answer_;
    std::vector<std::string> recorded_members_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<CatalogueRequest> requests_;
    int wallpaper_count_;
    std::map<int, std::string> urls_;
    std::set<int> failed_thumbnails_;
    std::set<int> held_thumbnails_;
};
