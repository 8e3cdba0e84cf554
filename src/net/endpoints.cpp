/*
 * Gives the program one shared set of service addresses: built-in defaults, each replaced by a
 * non-empty value from the Hosts or Tls section of an INI file. On its first call, endpoints()
 * reads Configuration/Endpoints.ini under the run directory, unless use_endpoints has already
 * installed a set; after that it returns the installed set without locking. Each install appends
 * the set to a deque, which keeps earlier elements where they are, and points the atomic current
 * at the new one.
 */
#include "net/endpoints.h"

#include "data/run_directory.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <mutex>

namespace {

Endpoints default_endpoints()
{
    Endpoints defaults;
    defaults.content = "file://" + run_directory() + "/Content/";
    defaults.video_api = "https://api.bilibili.com";
    defaults.video_web = "https://www.bilibili.com";
    defaults.video_comment = "https://comment.bilibili.com";
    defaults.passport = "https://passport.bilibili.com";
    // No public address is known for these services: they stay unreachable until configured.
    defaults.music = "https://music.invalid";
    defaults.wallpaper_content = "http://wallpaper-content.invalid";
    defaults.wallpaper_main = "http://wallpaper-main.invalid";
    return defaults;
}

// A key that is absent or empty leaves the field's default in place.
void read_value(const QSettings& settings, const char* key, std::string& field)
{
    // An unquoted value with a comma reads as a list; put it back together.
    const QString value = settings.value(QString::fromLatin1(key)).toStringList().join(u',');
    if (!value.isEmpty())
        field = value.toStdString();
}

std::mutex installed_mutex;
// Every set of endpoints ever installed stays alive, so references handed out never dangle.
std::deque<Endpoints> installed;
std::atomic<const Endpoints*> current{nullptr};

// Callers must hold installed_mutex. The element is complete before its address is stored, so a
// reader that loads current without the lock sees it whole.
const Endpoints& install(Endpoints chosen)
{
    installed.push_back(std::move(chosen));
    current.store(&installed.back());
    return installed.back();
}

} // namespace

Endpoints load_endpoints(const std::string& ini_path)
{
    Endpoints result = default_endpoints();
    const QSettings settings(QString::fromStdString(ini_path), QSettings::IniFormat);
    read_value(settings, "Hosts/content", result.content);
    read_value(settings, "Hosts/video_api", result.video_api);
    read_value(settings, "Hosts/video_web", result.video_web);
    read_value(settings, "Hosts/video_comment", result.video_comment);
    read_value(settings, "Hosts/passport", result.passport);
    read_value(settings, "Hosts/music", result.music);
    read_value(settings, "Hosts/wallpaper_content", result.wallpaper_content);
    read_value(settings, "Hosts/wallpaper_main", result.wallpaper_main);
    read_value(settings, "Tls/ca_file", result.ca_file);
    return result;
}

const Endpoints& endpoints()
{
    if (const Endpoints* chosen = current.load())
        return *chosen;
    const std::lock_guard lock(installed_mutex);
    // Another thread may have installed a set between the first load and taking the lock, so
    // checking again keeps the file from being read a second time.
    if (const Endpoints* chosen = current.load())
        return *chosen;
    return install(load_endpoints(run_directory() + "/Configuration/Endpoints.ini"));
}

void use_endpoints(Endpoints chosen)
{
    const std::lock_guard lock(installed_mutex);
    install(std::move(chosen));
}
