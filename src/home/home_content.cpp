/*
 * Loads the home page's two lists. run_home_stage asks the service for one list and passes the
 * answer to load_home_items. That function walks the JSON array, caches each picture, resolves
 * each link and reports progress through show_status. The small text helpers pick the wording for
 * the carousel or the picture-text list.
 */
#include "home/home_content.h"

#include "data/json_doc.h"
#include "home/home_link.h"
#include "home/picture_cache.h"
#include "services/content_service.h"

namespace {

// The carousel's progress text keeps its opening bracket without a closing one.
std::string progress_text(HomeList list)
{
    return list == HomeList::Carousel ? "正在加载轮播数据 [" : "正在加载图文数据 ";
}

std::string final_text(HomeList list)
{
    return list == HomeList::Carousel ? "首页轮播数据加载完成" : "首页图文数据加载完成";
}

std::string reading_text(HomeList list)
{
    return list == HomeList::Carousel ? "正在读取首页轮播数据" : "正在读取首页图文数据";
}

std::string loading_text(HomeList list)
{
    return list == HomeList::Carousel ? "正在加载首页轮播数据" : "正在加载首页图文数据";
}

} // namespace

std::string home_picture_folder(const std::string& run_dir)
{
    return run_dir + "/Skin/Image/Advertising/";
}

std::vector<HomeItem> run_home_stage(HomeList list, const ContentService& service,
                                     const std::string& picture_folder,
                                     const std::function<void(const std::string&)>& show_status)
{
    show_status(reading_text(list));
    const std::string answer =
        service.call("Get_Advertising", list == HomeList::Carousel ? "1" : "2");
    show_status(loading_text(list));
    return load_home_items(list, answer, picture_folder, service, show_status);
}

int rounded_percent(int done, int total)
{
    if (total <= 0)
        return 0;
    // Adding total before dividing by 2·total rounds halves upward. For example, 2 of 3 gives (400
    // + 3) / 6 = 67 and 1 of 3 gives 203 / 6 = 33. The 64-bit arithmetic keeps 200·done from
    // overflowing.
    const long long doubled = 200LL * done + total;
    return static_cast<int>(doubled / (2LL * total));
}

std::vector<HomeItem> load_home_items(HomeList list, const std::string& answer,
                                      const std::string& picture_folder,
                                      const ContentService& service,
                                      const std::function<void(const std::string&)>& show_status)
{
    std::vector<HomeItem> items;
    JsonDoc doc;
    if (!doc.parse(answer))
        return items;
    // The count is taken at the root. The loop counts from 1 so the last step reports 100%, while
    // element paths use the 0-based "[i-1]".
    const int count = doc.count("");
    for (int i = 1; i <= count; ++i) {
        show_status(progress_text(list) + std::to_string(rounded_percent(i, count)) + "%");
        std::string element = "[";
        element += std::to_string(i - 1);
        element += ']';
        HomeItem item;
        // The MD5 text is always passed as an expected value, so cached_picture checks any cached
        // file against it.
        item.image = cached_picture(service, doc.get_text(element + ".imgurl"), picture_folder,
                                    doc.get_text(element + ".md5"));
        item.title = doc.get_text(element + ".title");
        item.url = home_link(service, doc.get_text(element + ".url"));
        item.color = doc.get_int(element + ".color");
        items.push_back(std::move(item));
    }
    show_status(final_text(list));
    return items;
}
