#include "support/fake_wallpaper_catalogue.h"

#include "data/file_paths.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace {

// A JPEG of `width` × `height` in wallpaper n's own colour, with a lighter band so that scaling
// has something to smooth.
std::string drawn_jpeg(int wallpaper, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((wallpaper * 47) % 360, 160, 200));
    QPainter painter(&image);
    painter.fillRect(0, height / 3, width, height / 3,
                     QColor::fromHsv((wallpaper * 47) % 360, 60, 250));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes.toStdString();
}

// The picture of a path "/<kind>/<n>.jpg"; 0 when the path is not of that form.
int wallpaper_of_path(const std::string& path, const std::string& kind)
{
    const std::string prefix = "/" + kind + "/";
    if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + 4 ||
        path.substr(path.size() - 4) != ".jpg")
        return 0;
    try {
        return std::stoi(path.substr(prefix.size()));
    } catch (const std::exception&) {
        return 0;
    }
}

int number_param(const httplib::Request& request, const char* name, int fallback)
{
    try {
        return request.has_param(name) ? std::stoi(request.get_param_value(name)) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

FakeWallpaperCatalogue::FakeWallpaperCatalogue(int wallpaper_count)
    : server_(std::make_unique<TestHttpServer>()), wallpaper_count_(wallpaper_count)
{
    categories_answer_ = read_file(fixture_path("wallpaper_categories.json")).value_or("");
    const QJsonDocument list = QJsonDocument::fromJson(
        QByteArray::fromStdString(read_file(fixture_path("wallpaper_list.json")).value_or("")));
    for (const auto& member : list.object().value("data").toArray())
        recorded_members_.push_back(
            QJsonDocument(member.toObject()).toJson(QJsonDocument::Compact).toStdString());
    if (categories_answer_.empty() || recorded_members_.empty())
        throw std::runtime_error("the wallpaper fixtures are missing");
    route();
    server_->start();
}

FakeWallpaperCatalogue::~FakeWallpaperCatalogue()
{
    release_thumbnails();
    server_.reset();
}

std::string FakeWallpaperCatalogue::base_url() const
{
    return server_->base_url();
}

Endpoints FakeWallpaperCatalogue::endpoints_for(Endpoints base) const
{
    base.wallpaper_content = base_url();
    base.wallpaper_main = base_url();
    return base;
}

std::string FakeWallpaperCatalogue::endpoints_ini() const
{
    return "[Hosts]\nwallpaper_content=" + base_url() + "\nwallpaper_main=" + base_url() + "\n";
}

void FakeWallpaperCatalogue::set_wallpaper_count(int count)
{
    const std::lock_guard lock(mutex_);
    wallpaper_count_ = count;
}

void FakeWallpaperCatalogue::set_picture_url(int wallpaper, std::string url)
{
    const std::lock_guard lock(mutex_);
    urls_[wallpaper] = std::move(url);
}

void FakeWallpaperCatalogue::fail_thumbnail(int wallpaper)
{
    const std::lock_guard lock(mutex_);
    failed_thumbnails_.insert(wallpaper);
}

void FakeWallpaperCatalogue::hold_thumbnail(int wallpaper)
{
    const std::lock_guard lock(mutex_);
    held_thumbnails_.insert(wallpaper);
}

void FakeWallpaperCatalogue::release_thumbnails()
{
    {
        const std::lock_guard lock(mutex_);
        held_thumbnails_.clear();
    }
    released_.notify_all();
}

std::vector<CatalogueRequest> FakeWallpaperCatalogue::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<CatalogueRequest> FakeWallpaperCatalogue::requests_to(const std::string& path) const
{
    std::vector<CatalogueRequest> found;
    for (auto& request : requests()) {
        if (request.path.rfind(path, 0) == 0)
            found.push_back(std::move(request));
    }
    return found;
}

std::string FakeWallpaperCatalogue::picture(int wallpaper)
{
    return drawn_jpeg(wallpaper, 1280, 720);
}

std::string FakeWallpaperCatalogue::thumbnail(int wallpaper)
{
    static std::mutex made_lock;
    static std::map<int, std::string> made;
    const std::lock_guard lock(made_lock);
    auto& bytes = made[wallpaper];
    if (bytes.empty())
        bytes = drawn_jpeg(wallpaper, 1024, 768);
    return bytes;
}

void FakeWallpaperCatalogue::route()
{
    httplib::Server& server = server_->server();
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        CatalogueRequest seen{request.path, {}};
        for (const auto& [name, value] : request.params)
            seen.params[name] = value;
        const std::lock_guard lock(mutex_);
        requests_.push_back(std::move(seen));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/index.php", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string action = request.get_param_value("a");
        if (action == "getAllCategoriesV2") {
            response.set_content(categories_answer_, "application/json; charset=utf-8");
        } else if (action == "getAppsByOrder" || action == "getAppsByCategory") {
            response.set_content(
                list_answer(number_param(request, "start", 1), number_param(request, "count", 27)),
                "application/json; charset=utf-8");
        } else {
            response.status = 404;
        }
    });
    server.Get(R"(/full/.*)", [](const httplib::Request& request, httplib::Response& response) {
        const int wallpaper = wallpaper_of_path(request.path, "full");
        if (wallpaper > 0)
            response.set_content(picture(wallpaper), "image/jpeg");
        else
            response.status = 404;
    });
    server.Get(R"(/thumb/.*)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   std::string body;
                   int status = 200;
                   serve_thumbnail(wallpaper_of_path(request.path, "thumb"), body, status);
                   response.status = status;
                   if (status == 200)
                       response.set_content(body, "image/jpeg");
               });
}

void FakeWallpaperCatalogue::serve_thumbnail(int wallpaper, std::string& body, int& status)
{
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return !held_thumbnails_.contains(wallpaper); });
    if (wallpaper < 1 || failed_thumbnails_.contains(wallpaper)) {
        status = 404;
        return;
    }
    lock.unlock();
    body = thumbnail(wallpaper);
}

std::string FakeWallpaperCatalogue::list_answer(int start, int count) const
{
    const std::string base = base_url();
    int total = 0;
    {
        const std::lock_guard lock(mutex_);
        total = wallpaper_count_;
    }
    QJsonArray data;
    for (int wallpaper = std::max(start, 1);
         wallpaper < std::max(start, 1) + count && wallpaper <= total; ++wallpaper) {
        const std::string& recorded =
            recorded_members_[static_cast<std::size_t>(wallpaper - 1) % recorded_members_.size()];
        QJsonObject member = QJsonDocument::fromJson(QByteArray::fromStdString(recorded)).object();
        const QString number = QString::number(wallpaper);
        const QString thumb = QString::fromStdString(base) + "/thumb/" + number + ".jpg";
        QString full = QString::fromStdString(base) + "/full/" + number + ".jpg";
        {
            const std::lock_guard lock(mutex_);
            if (const auto found = urls_.find(wallpaper); found != urls_.end())
                full = QString::fromStdString(found->second);
        }
        member["id"] = QString::number(3000000 + wallpaper);
        member["url"] = full;
        for (const char* smaller : {"url_thumb", "url_mid", "img_1600_900", "img_1440_900",
                                    "img_1366_768", "img_1280_800", "img_1280_1024"})
            member[smaller] = full;
        member["img_1024_768"] = thumb;
        data.append(member);
    }
    QJsonObject answer{{"errno", "0"},
                       {"errmsg", "正常"},
                       {"consume", "3"},
                       {"total", QString::number(total)},
                       {"data", data}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}
