/*
 * Builds the Endpoints the services use: compiled-in defaults, with the content tree in the run
 * directory's "Content" folder on disk. Each ini key then replaces its default only when it has a
 * non-empty value. The music fields stay empty unless the file sets them.
 */
#include "services/endpoints.h"

#include "data/run_directory.h"
#include "platform/ini_file.h"

namespace {

Endpoints default_endpoints()
{
    Endpoints defaults;
    defaults.content = "file://" + run_directory() + "/Content/";
    defaults.video_api = "https://api.bilibili.com";
    defaults.video_web = "https://www.bilibili.com";
    defaults.video_comment = "https://comment.bilibili.com";
    defaults.passport = "https://passport.bilibili.com";
    // No outside music service by default: the built-in resolver asks the platforms itself.
    // The public wallpaper catalogue: its category list and its wallpaper lists.
    defaults.wallpaper_content = "http://cdn.apc.360.cn";
    defaults.wallpaper_main = "http://wallpaper.apc.360.cn";
    return defaults;
}

// Overrides `field` with the file's value of `key`, when it has a non-empty one.
void read_value(const std::string& ini_path, const char* key, std::string& field)
{
    // Because an empty value keeps the default, the file cannot clear a field that has a default;
    // video_api, for one, always keeps a host.
    std::string value = read_ini_value(ini_path, key);
    if (!value.empty())
        field = std::move(value);
}

} // namespace

Endpoints load_endpoints(const std::string& ini_path)
{
    Endpoints result = default_endpoints();
    read_value(ini_path, "Hosts/content", result.content);
    read_value(ini_path, "Hosts/video_api", result.video_api);
    read_value(ini_path, "Hosts/video_web", result.video_web);
    read_value(ini_path, "Hosts/video_comment", result.video_comment);
    read_value(ini_path, "Hosts/passport", result.passport);
    read_value(ini_path, "Hosts/music", result.music);
    read_value(ini_path, "Hosts/music_netease", result.music_netease);
    read_value(ini_path, "Hosts/music_qq", result.music_qq);
    read_value(ini_path, "Hosts/music_kugou", result.music_kugou);
    read_value(ini_path, "Hosts/music_kuwo", result.music_kuwo);
    read_value(ini_path, "Hosts/music_migu", result.music_migu);
    read_value(ini_path, "Hosts/wallpaper_content", result.wallpaper_content);
    read_value(ini_path, "Hosts/wallpaper_main", result.wallpaper_main);
    // The CA file is read from the [Tls] section, not [Hosts].
    read_value(ini_path, "Tls/ca_file", result.ca_file);
    return result;
}

Endpoints load_run_directory_endpoints(const std::string& run_dir)
{
    // The path is joined with "/", so `run_dir` is expected without a trailing slash.
    return load_endpoints(run_dir + "/Configuration/Endpoints.ini");
}
