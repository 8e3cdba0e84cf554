/*
 * Tests load_endpoints. With no file it gives defaults, and the video site and sign-in use https.
 * Each [Hosts] key overrides only its own field, and an empty value keeps the default. [Tls]
 * ca_file is read as written. load_run_directory_endpoints reads Configuration/Endpoints.ini under
 * a run directory. The hosts table pairs every key with its member pointer, so each test can loop
 * over all fields.
 */
#include "data/run_directory.h"
#include "services/endpoints.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// Every host of the endpoints, by its key in the file's [Hosts] section.
const std::pair<const char*, std::string Endpoints::*> hosts[] = {
    {"content", &Endpoints::content},
    {"video_api", &Endpoints::video_api},
    {"video_web", &Endpoints::video_web},
    {"video_comment", &Endpoints::video_comment},
    {"passport", &Endpoints::passport},
    {"music", &Endpoints::music},
    {"music_netease", &Endpoints::music_netease},
    {"music_qq", &Endpoints::music_qq},
    {"music_kugou", &Endpoints::music_kugou},
    {"music_kuwo", &Endpoints::music_kuwo},
    {"music_migu", &Endpoints::music_migu},
    {"wallpaper_content", &Endpoints::wallpaper_content},
    {"wallpaper_main", &Endpoints::wallpaper_main},
};

// rfind with a start position of 0 can match only at position 0, so this is a prefix test.
bool starts_with(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

} // namespace

TEST(Endpoints, WithoutAFileEveryServiceHasAnAddressAndTheSiteIsAskedOverTls)
{
    TempDir folder;
    const Endpoints defaults = load_endpoints((folder / "missing.ini").string());
    // The bundled content is read from the run directory.
    EXPECT_EQ(defaults.content, "file://" + run_directory() + "/Content/");
    // Without an outside music service, or a platform pointed elsewhere, the built-in resolver
    // asks the music platforms at their own addresses.
    const std::string Endpoints::*const empty_by_default[] = {
        &Endpoints::music,       &Endpoints::music_netease, &Endpoints::music_qq,
        &Endpoints::music_kugou, &Endpoints::music_kuwo,    &Endpoints::music_migu};
    for (const auto& [key, field] : hosts) {
        // The content default is a file address, checked separately above, so it is skipped here.
        if (field == &Endpoints::content)
            continue;
        // The six music fields must be empty by default. Every other field must start with a web
        // scheme.
        if (std::find(std::begin(empty_by_default), std::end(empty_by_default), field) !=
            std::end(empty_by_default)) {
            EXPECT_EQ(defaults.*field, "") << key;
            continue;
        }
        EXPECT_TRUE(starts_with(defaults.*field, "http://") ||
                    starts_with(defaults.*field, "https://"))
            << key << ": " << defaults.*field;
    }
    // The video site and its sign-in carry the account's cookies: never in the clear.
    for (const std::string* host :
         {&defaults.video_api, &defaults.video_web, &defaults.video_comment, &defaults.passport})
        EXPECT_TRUE(starts_with(*host, "https://")) << *host;
    EXPECT_EQ(defaults.ca_file, "") << "only the system's certificate authorities";

    // A file that names nothing keeps every default.
    const auto empty = folder / "Endpoints.ini";
    // Both sections are present but name no key.
    std::ofstream(empty) << "[Hosts]\n[Tls]\n";
    const Endpoints loaded = load_endpoints(empty.string());
    for (const auto& [key, field] : hosts)
        EXPECT_EQ(loaded.*field, defaults.*field) << key;
}

TEST(Endpoints, TheIniOverridesWhatItNamesAndNothingElse)
{
    TempDir folder;
    const Endpoints defaults = load_endpoints((folder / "missing.ini").string());
    for (const auto& [key, field] : hosts) {
        // One file per key, each setting only that key.
        const auto ini = folder / (std::string(key) + ".ini");
        // The value has a port, a path and a comma, so a match shows the whole value is kept
        // unsplit.
        std::ofstream(ini) << "[Hosts]\n" << key << "=http://127.0.0.1:8080/a,b\n";
        const Endpoints loaded = load_endpoints(ini.string());
        // Each other field is compared with its default, so an override cannot leak into a
        // neighbour.
        for (const auto& [other, other_field] : hosts)
            EXPECT_EQ(loaded.*other_field,
                      other_field == field ? "http://127.0.0.1:8080/a,b" : defaults.*other_field)
                << key << " set, " << other << " read";
        EXPECT_EQ(loaded.ca_file, "") << key;
    }

    const auto ini = folder / "Endpoints.ini";
    // An empty passport value and a CA path containing a space check that blank values are ignored
    // and that values are not cut at whitespace.
    std::ofstream(ini) << "[Hosts]\n"
                          "passport=\n"
                          "[Tls]\n"
                          "ca_file=/tmp/test ca.pem\n";
    const Endpoints loaded = load_endpoints(ini.string());
    EXPECT_EQ(loaded.passport, defaults.passport) << "an empty value keeps the default";
    EXPECT_EQ(loaded.ca_file, "/tmp/test ca.pem");
}

TEST(Endpoints, TheRunDirectorysConfigurationFileIsRead)
{
    TempDir run;
    std::filesystem::create_directories(run / "Configuration");
    std::ofstream(run / "Configuration" / "Endpoints.ini")
        << "[Hosts]\nvideo_web=http://127.0.0.1:9\n";
    // Only the run directory is passed in; the Configuration/Endpoints.ini path under it is found
    // by the loader.
    EXPECT_EQ(load_run_directory_endpoints(run.path().string()).video_web, "http://127.0.0.1:9");
}
