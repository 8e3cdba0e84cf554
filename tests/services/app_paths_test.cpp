/*
 * Tests the directory layout built under a run directory, which of those directories creation
 * makes, and the check that a target path stays inside a folder.
 */
#include "services/app_paths.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(AppPaths, LaysTheDirectoriesOutUnderTheRunDirectory)
{
    // Every directory ends in a slash, so a file name can be appended directly, as the second test
    // does with the video folder.
    const AppPaths paths = make_app_paths("/opt/tarnel");
    EXPECT_EQ(paths.data_dir, "/opt/tarnel/Data/");
    EXPECT_EQ(paths.config_dir, "/opt/tarnel/Configuration/");
    EXPECT_EQ(paths.cover_dir, "/opt/tarnel/Data/Cover/");
    EXPECT_EQ(paths.barrage_dir, "/opt/tarnel/Data/Barrage/");
    EXPECT_EQ(paths.video_dir, "/opt/tarnel/Data/Video/");
    EXPECT_EQ(paths.wallpaper_dir, "/opt/tarnel/Data/Wallpaper/");
    EXPECT_EQ(paths.music_dir, "/opt/tarnel/Data/Music/");
    EXPECT_EQ(paths.icon_dir, "/opt/tarnel/Skin/Image/Icon/");
    EXPECT_EQ(paths.kernel_skin_dir, "/opt/tarnel/Skin/Kernel/");
}

TEST(AppPaths, CreatesOnlyTheMissingDataDirectories)
{
    TempDir run;
    const AppPaths paths = make_app_paths(run.path().string());
    // The video folder is made in advance and given a file, to show that creation leaves an
    // existing folder and its contents alone.
    fs::create_directories(paths.video_dir);
    std::ofstream(paths.video_dir + "kept.mp4") << "video";

    create_app_directories(paths);

    for (const auto* dir :
         {&paths.data_dir, &paths.config_dir, &paths.cover_dir, &paths.barrage_dir,
          &paths.video_dir, &paths.wallpaper_dir, &paths.music_dir})
        EXPECT_TRUE(fs::is_directory(*dir)) << *dir;
    EXPECT_TRUE(fs::exists(paths.video_dir + "kept.mp4"));
    // The icon and kernel skin folders are part of the layout but are not created.
    EXPECT_FALSE(fs::exists(paths.icon_dir));
    EXPECT_FALSE(fs::exists(paths.kernel_skin_dir));
}

TEST(AppPaths, TargetsStayInsideTheirFolder)
{
    struct Case
    {
        const char* target;
        bool inside;
    };
    // Dot segments and doubled slashes are resolved before the comparison. A sibling named Skinny
    // fails, so the match is on whole path components and not on a string prefix. The folder
    // itself, with or without its slash, does not count as inside. A relative target fails.
    const Case cases[] = {
        {"/run/Skin/a.png", true},
        {"/run/Skin/Image/New/a.png", true},
        {"/run/Skin/./Image/../a.png", true},
        {"/run/Skin//a.png", true},
        {"/run/Skin/../a.png", false},
        {"/run/Skin/Image/../../Data/a.png", false},
        {"/run/Skinny/a.png", false},
        {"/run/Skin/", false},
        {"/run/Skin", false},
        {"/etc/passwd", false},
        {"Skin/a.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(path_stays_inside("/run/Skin/", c.target), c.inside) << c.target;
}
