#pragma once

// The pages of the main window, in the order of its navigation bar.
enum class MainPage { Home = 0, VideoSite = 1, Music = 2, Wallpaper = 3, Downloads = 4 };
