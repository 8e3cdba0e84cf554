#include "data/run_directory.h"
#include "services/endpoints.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(Endpoints, DefaultsWithoutAFile)
{
    TempDir folder;
    const Endpoints defaults = load_endpoints((folder / "missing.ini").string());
    EXPECT_EQ(defaults.content, "file://" + run_directory() + "/Content/");
    EXPECT_EQ(defaults.video_api, "https://api.bilibili.com");
    EXPECT_EQ(defaults.video_web, "https://www.bilibili.com");
    EXPECT_EQ(defaults.video_comment, "https://comment.bilibili.com");
    EXPECT_EQ(defaults.passport, "https://passport.bilibili.com");
    EXPECT_EQ(defaults.ca_file, "");
}

TEST(Endpoints, TheIniOverridesWhatItNames)
{
    TempDir folder;
    const auto ini = folder / "Endpoints.ini";
    std::ofstream(ini) << "[Hosts]\n"
                          "video_api=http://127.0.0.1:8080\n"
                          "music=https://127.0.0.1:8443/a,b\n"
                          "passport=\n"
                          "wallpaper_main=http://127.0.0.1:9000\n"
                          "[Tls]\n"
                          "ca_file=/tmp/test ca.pem\n";
    const Endpoints loaded = load_endpoints(ini.string());
    const Endpoints defaults = load_endpoints((folder / "missing.ini").string());
    EXPECT_EQ(loaded.video_api, "http://127.0.0.1:8080");
    EXPECT_EQ(loaded.music, "https://127.0.0.1:8443/a,b");
    EXPECT_EQ(loaded.passport, defaults.passport) << "an empty value keeps the default";
    EXPECT_EQ(loaded.wallpaper_main, "http://127.0.0.1:9000");
    EXPECT_EQ(loaded.wallpaper_content, defaults.wallpaper_content);
    EXPECT_EQ(loaded.ca_file, "/tmp/test ca.pem");
}

TEST(Endpoints, TheRunDirectorysConfigurationFileIsRead)
{
    TempDir run;
    std::filesystem::create_directories(run / "Configuration");
    std::ofstream(run / "Configuration" / "Endpoints.ini")
        << "[Hosts]\nvideo_web=http://127.0.0.1:9\n";
    EXPECT_EQ(load_run_directory_endpoints(run.path().string()).video_web, "http://127.0.0.1:9");
}
