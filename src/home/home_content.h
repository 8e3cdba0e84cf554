#pragma once

#include "data/run_directory.h"

#include <functional>
#include <string>
#include <vector>

class ContentService;

// One entry of the home page's carousel or picture-text list.
struct HomeItem
{
    std::string title;
    // The web address opened when the entry is clicked (see home_link); empty when refused.
    std::string url;
    // The picture file's bytes.
    std::string image;
    // Colour of the carousel's title bar (ARGB).
    int color = 0;
};

// The two home lists; each has its own request parameter and status texts.
enum class HomeList { Carousel, PictureText };

// Where both lists keep their pictures: run dir + "/Skin/Image/Advertising/".
std::string home_picture_folder(const std::string& run_dir = run_directory());

// Builds the list from the service's answer (a JSON array of objects with "imgurl", "md5",
// "title", "url" and "color"), caching each picture in `picture_folder`. `show_status` receives
// the progress texts and, when the answer was valid JSON, the list's final text. An answer that
// is not JSON gives an empty list.
std::vector<HomeItem> load_home_items(HomeList list, const std::string& answer,
                                      const std::string& picture_folder,
                                      const ContentService& service,
                                      const std::function<void(const std::string&)>& show_status);

// One start-up stage: asks the service for the list ("Get_Advertising") and loads it, telling
// `show_status` what it is doing.
std::vector<HomeItem> run_home_stage(HomeList list, const ContentService& service,
                                     const std::string& picture_folder,
                                     const std::function<void(const std::string&)>& show_status);

// The whole number nearest to 100 · done / total, as the progress texts show it.
int rounded_percent(int done, int total);
