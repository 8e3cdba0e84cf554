// What the start clears of earlier runs' unfinished downloads, and what it leaves alone.
#include "app/leftover_downloads.h"
#include "services/app_paths.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a path several levels below the temp folder can be written
// in one call. The short body leaves a file that exists and is not empty.
void make_file(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "bytes";
}

TEST(LeftoverDownloads, WithoutTaskRowsTempFoldersAndUnfinishedMusicGoEverythingElseStays)
{
    TempDir run;
    TempDir outside;
    // data_dir and config_dir are joined below with plain string concatenation, so no separator is
    // added between them and the relative part.
    const AppPaths paths = make_app_paths(run.path().string());
    const fs::path video = paths.video_dir;
    const fs::path music = paths.music_dir;
    // These two files lie outside the run tree and can be reached only through the links made
    // below. Both must survive the cleanup.
    make_file(outside.path() / "temp" / "1.mp4");
    make_file(outside.path() / "keep.mp4");

    struct Case
    {
        fs::path file;
        bool removed;
    };
    // The music cases differ only in their companions. 歌.mp3 has .aria2 and .source files beside
    // it and is expected to go. 整首.mp3 has none and is expected to stay. temp.mp4 is a file named
    // temp, not a folder, so it stays.
    const Case cases[] = {
        {video / "视频" / "temp" / "1.mp4", true},
        {video / "视频" / "temp" / "1.mp4.aria2", true},
        {video / "视频" / "temp" / "2.mp3", true},
        {video / "视频" / "第一集.mp4", false},
        {video / "视频" / "temp.mp4", false},
        {music / "歌.mp3", true},
        {music / "歌.mp3.aria2", true},
        {music / "歌.mp3.source", true},
        {music / "整首.mp3", false},
        {paths.data_dir + std::string("Cover/temp/封面.jpg"), false},
        {paths.config_dir + std::string("UserData.db.aria2"), false},
    };
    for (const Case& c : cases)
        make_file(c.file);
    // Links lead out of the Data tree: they go, what they point at stays.
    fs::create_directories(video / "链接");
    // One link is named temp and points at an outside temp folder. The other points at the whole
    // outside tree.
    fs::create_directory_symlink(outside.path() / "temp", video / "链接" / "temp");
    fs::create_directory_symlink(outside.path(), video / "外面");

    // An empty record list means no row claims any file.
    remove_leftover_downloads(paths, {});

    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
    // symlink_status checks the link itself, so the test passes only if the link is gone, whatever
    // its target holds.
    EXPECT_FALSE(fs::exists(fs::symlink_status(video / "链接" / "temp")));
    EXPECT_TRUE(fs::exists(outside.path() / "temp" / "1.mp4"));
    EXPECT_TRUE(fs::exists(outside.path() / "keep.mp4"));
    // The video folder survives even though its temp subfolder was emptied.
    EXPECT_TRUE(fs::is_directory(video / "视频"));
}

TEST(LeftoverDownloads, WhatATaskRowClaimsStays)
{
    TempDir run;
    const AppPaths paths = make_app_paths(run.path().string());
    const fs::path video = paths.video_dir;
    const fs::path music = paths.music_dir;
    // The video row claims files by folder plus stem. The music row claims them by folder plus
    // title.
    DownloadRecord part;
    part.kind = DownloadKind::Video;
    part.folder = paths.video_dir + "视频/";
    part.stem = "1";
    DownloadRecord song;
    song.kind = DownloadKind::Music;
    song.folder = paths.music_dir;
    song.title = "歌";

    struct Case
    {
        fs::path file;
        bool removed;
    };
    // Stem 1 keeps 1.mp4, its .aria2 and 1.mp3 in that one temp folder. The 2.* files there still
    // go.
    const Case cases[] = {
        {video / "视频" / "temp" / "1.mp4", false},
        {video / "视频" / "temp" / "1.mp4.aria2", false},
        {video / "视频" / "temp" / "1.mp3", false},
        {video / "视频" / "temp" / "2.mp3", true},
        {video / "视频" / "temp" / "2.mp3.aria2", true},
        // The same stem in another video's folder belongs to no row.
        {video / "别的" / "temp" / "1.mp4", true},
        {music / "歌.mp3", false},
        {music / "歌.mp3.aria2", false},
        {music / "别的歌.mp3", true},
        {music / "别的歌.mp3.aria2", true},
    };
    for (const Case& c : cases)
        make_file(c.file);

    remove_leftover_downloads(paths, {part, song});

    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(c.file), !c.removed) << c.file;
    // The temp folder emptied under 别的 is removed itself, not only its files.
    EXPECT_FALSE(fs::exists(video / "别的" / "temp"));
}

TEST(LeftoverDownloads, MissingFoldersAreNoError)
{
    TempDir run;
    remove_leftover_downloads(make_app_paths(run.path().string()), {});
    // On a fresh run folder the call must not create the Data tree.
    EXPECT_FALSE(fs::exists(run.path() / "Data"));
}

} // namespace
