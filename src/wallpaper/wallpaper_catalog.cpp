/*
 * Reads the wallpaper catalogue over HTTP. Each request builds a query on one of two hosts,
 * fetches it through the copy's WebAction, parses the body as JSON, and turns each element of its
 * "data" array into a struct through DataMember's indexed paths. Copies made by for_action and
 * with_stop carry their deadline and stop token into every request.
 */
#include "wallpaper/wallpaper_catalog.h"

#include "data/json_doc.h"

#include <utility>

namespace {

constexpr const char* catalogue_path = "/index.php?";

// The member `name` of element `index` of the answer's "data" array.
class DataMember
{
public:
    // The prefix turns index 2 and name "url" into the path "data[2].url".
    DataMember(const JsonDoc& answer, int index)
        : answer_(answer), prefix_("data[" + std::to_string(index) + "].")
    {}

    std::string text(const char* name) const { return answer_.get_text(prefix_ + name); }
    int number(const char* name) const { return answer_.get_int(prefix_ + name); }

private:
    const JsonDoc& answer_;
    std::string prefix_;
};

Wallpaper wallpaper_of(const DataMember& member)
{
    // The values follow the order of Wallpaper's fields, which aggregate initialisation relies on;
    // a new field needs its place here.
    return {member.number("id"),
            member.number("class_id"),
            member.text("resolution"),
            member.text("url"),
            member.text("url_thumb"),
            member.text("url_mid"),
            member.number("download_times"),
            member.number("imgcut"),
            member.text("tag"),
            member.text("create_time"),
            member.text("update_time"),
            member.text("utag"),
            member.text("img_1600_900"),
            member.text("img_1440_900"),
            member.text("img_1366_768"),
            member.text("img_1280_800"),
            member.text("img_1280_1024"),
            member.text("img_1024_768")};
}

// The paging part of a list query; a start below 1 asks for the first page.
std::string paging(int start, int count)
{
    // With start 28 and count 27 this gives "&start=28&count=27&from=360chrome"; a start of 0
    // becomes 1.
    return "&start=" + std::to_string(start < 1 ? 1 : start) + "&count=" + std::to_string(count) +
           "&from=360chrome";
}

} // namespace

WallpaperCatalog::WallpaperCatalog(std::string content_host, std::string main_host)
    : content_host_(std::move(content_host)), main_host_(std::move(main_host))
{}

WallpaperCatalog WallpaperCatalog::for_action() const
{
    WallpaperCatalog copy = *this;
    // A fresh deadline counted from now; the other members, the hosts included, are copied as they
    // stand.
    copy.action_ = WebAction::within(action_time_limit_);
    return copy;
}

WallpaperCatalog WallpaperCatalog::with_stop(std::stop_token stop) const
{
    WallpaperCatalog copy = *this;
    copy.action_ = action_.with_stop(std::move(stop));
    return copy;
}

int WallpaperCatalog::categories(std::vector<WallpaperCategory>& list) const
{
    // The list is cleared first, so a failed answer leaves it empty.
    list.clear();
    JsonDoc answer;
    if (!answer.parse(get(content_host_ + catalogue_path +
                          "c=WallPaper&a=getAllCategoriesV2&from=360chrome")))
        return 0;
    const int found = answer.count("data");
    for (int i = 0; i < found; ++i) {
        const DataMember member(answer, i);
        list.push_back({member.number("id"), member.text("name"), member.number("order_num"),
                        member.text("create_time")});
    }
    return static_cast<int>(list.size());
}

int WallpaperCatalog::by_category(int cid, int start, int count, std::vector<Wallpaper>& list) const
{
    return wallpapers(
        "c=WallPaper&a=getAppsByCategory&cid=" + std::to_string(cid) + paging(start, count), list);
}

int WallpaperCatalog::latest(int start, int count, std::vector<Wallpaper>& list) const
{
    return wallpapers("c=WallPaper&a=getAppsByOrder&order=create_time" + paging(start, count),
                      list);
}

int WallpaperCatalog::wallpapers(const std::string& query, std::vector<Wallpaper>& list) const
{
    JsonDoc answer;
    // A body that does not parse as JSON counts as unread, which is kept apart from a readable
    // page that holds no wallpapers.
    if (!answer.parse(get(main_host_ + catalogue_path + query)))
        return unread_wallpaper_list;
    const int found = answer.count("data");
    // Returning before the clear keeps the caller's list when the page holds no wallpapers.
    if (found < 1)
        return 0;
    list.clear();
    for (int i = 0; i < found; ++i)
        list.push_back(wallpaper_of(DataMember(answer, i)));
    return found;
}

std::string WallpaperCatalog::thumbnail(const Wallpaper& wallpaper) const
{
    // An empty address makes no request.
    return wallpaper.img_1024_768.empty() ? std::string() : get(wallpaper.img_1024_768);
}

// The body of a complete 2xx answer; empty for anything else.
std::string WallpaperCatalog::get(const std::string& address) const
{
    WebRequest request{address};
    WebResponse response = action_.fetch(request);
    // The body is moved out rather than copied, since the response is discarded.
    return response.ok() ? std::move(response.body) : std::string();
}
