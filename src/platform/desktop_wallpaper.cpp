#include "platform/desktop_wallpaper.h"

#include "data/text_helpers.h"
#include "platform/desktop_program.h"
#include "platform/desktop_session.h"
#include "platform/file_uri.h"
#include "platform/placement_names.h"
#include "platform/plasma_wallpaper.h"
#include "platform/screen_area_picture.h"
#include "platform/screen_monitors.h"
#include "platform/wallpaper_copy.h"
#include "platform/wayland_wallpaper.h"
#include "platform/x11_root_background.h"

#include <sstream>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

bool runs(const Arguments& arguments)
{
    return desktop_program_succeeds(arguments);
}

// The picture-options values of the GNOME family (GNOME, Cinnamon, MATE, Deepin).
constexpr PlacementNames gnome_options = {"centered", "stretched", "scaled",
                                          "zoom",     "spanned",   "wallpaper"};

const char* gnome_option(WallpaperPlacement placement)
{
    return placement_name(gnome_options, placement);
}

bool set_gnome(const std::string& copy, WallpaperPlacement placement)
{
    const std::string schema = "org.gnome.desktop.background";
    const std::string uri = file_uri(copy);
    const bool set = runs({"gsettings", "set", schema, "picture-uri", uri}) &&
                     runs({"gsettings", "set", schema, "picture-options", gnome_option(placement)});
    // The dark style's picture; GNOME before version 42 has no such key, which is no failure.
    if (set)
        runs({"gsettings", "set", schema, "picture-uri-dark", uri});
    return set;
}

bool set_cinnamon(const std::string& copy, WallpaperPlacement placement)
{
    const std::string schema = "org.cinnamon.desktop.background";
    return runs({"gsettings", "set", schema, "picture-uri", file_uri(copy)}) &&
           runs({"gsettings", "set", schema, "picture-options", gnome_option(placement)});
}

bool set_mate(const std::string& copy, WallpaperPlacement placement)
{
    const std::string schema = "org.mate.background";
    return runs({"gsettings", "set", schema, "picture-filename", copy}) &&
           runs({"gsettings", "set", schema, "picture-options", gnome_option(placement)});
}

bool set_deepin(const std::string& copy, WallpaperPlacement placement)
{
    const std::string schema = "com.deepin.wrap.gnome.desktop.background";
    const bool set = runs({"gsettings", "set", schema, "picture-uri", file_uri(copy)});
    // Deepin draws its own way when its schema lacks the placement key, which is no failure.
    if (set)
        runs({"gsettings", "set", schema, "picture-options", gnome_option(placement)});
    return set;
}

// The --wallpaper-mode values of PCManFM-Qt (LXQt, which has no spanning mode: zoom comes
// nearest) and PCManFM (LXDE).
constexpr PlacementNames lxqt_modes = {"center", "stretch", "fit", "zoom", "zoom", "tile"};
constexpr PlacementNames lxde_modes = {"center", "stretch", "fit", "crop", "screen", "tile"};

bool set_lxqt(const std::string& copy, WallpaperPlacement placement)
{
    return runs({"pcmanfm-qt", "--set-wallpaper", copy, "--wallpaper-mode",
                 placement_name(lxqt_modes, placement)});
}

bool set_lxde(const std::string& copy, WallpaperPlacement placement)
{
    return runs({"pcmanfm", "--set-wallpaper", copy, "--wallpaper-mode",
                 placement_name(lxde_modes, placement)});
}

// feh's --bg-* and nitrogen's --set-* options (spanning is filling the whole screen area).
constexpr PlacementNames feh_options = {"--bg-center", "--bg-scale", "--bg-max",
                                        "--bg-fill",   "--bg-fill",  "--bg-tile"};
constexpr PlacementNames nitrogen_options = {"--set-centered",  "--set-scaled",    "--set-zoom",
                                             "--set-zoom-fill", "--set-zoom-fill", "--set-tiled"};

// Any other X11 window manager: feh, else nitrogen (both remember the picture for the next
// session), else the program draws the root window itself.
bool set_other_x11(const std::string& copy, WallpaperPlacement placement)
{
    if (program_on_path("feh")) {
        Arguments feh = {"feh", placement_name(feh_options, placement)};
        if (placement == WallpaperPlacement::Span)
            feh.push_back("--no-xinerama");
        feh.push_back(copy);
        return runs(feh);
    }
    if (program_on_path("nitrogen"))
        return runs({"nitrogen", placement_name(nitrogen_options, placement), copy, "--save"});
    return set_x11_root_background(copy, placement);
}

// XFCE's image-style values.
constexpr PlacementNames xfce_styles = {"1", "3", "4", "5", "6", "2"};

// Every ".../last-image" property of the desktop channel: one for each monitor and workspace.
std::vector<std::string> xfce_image_properties()
{
    const ProgramRun listing = run_desktop_program({"xfconf-query", "-c", "xfce4-desktop", "-l"});
    std::vector<std::string> properties;
    if (!listing.succeeded)
        return properties;
    const std::string suffix = "/last-image";
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            properties.push_back(line);
    }
    return properties;
}

// Sets the picture on every monitor, or on the one named `monitor` when it is not empty (its
// properties sit under ".../monitor<NAME>/").
bool set_xfce(const std::string& copy, WallpaperPlacement placement,
              const std::string& monitor_name)
{
    std::vector<std::string> properties = xfce_image_properties();
    if (!monitor_name.empty())
        std::erase_if(properties, [&](const std::string& property) {
            return property.find("/monitor" + monitor_name + "/") == std::string::npos;
        });
    const std::string style = placement_name(xfce_styles, placement);
    for (const std::string& property : properties) {
        const std::string monitor = property.substr(0, property.size() - 11);
        if (!runs({"xfconf-query", "-c", "xfce4-desktop", "-p", property, "-n", "-t", "string",
                   "-s", copy}) ||
            !runs({"xfconf-query", "-c", "xfce4-desktop", "-p", monitor + "/image-style", "-n",
                   "-t", "int", "-s", style}))
            return false;
    }
    return !properties.empty();
}

// Sets the picture on one monitor of a desktop that takes a picture per monitor, from a copy of
// that monitor's own, so the other monitors' copies stay.
bool set_on_own_monitor(Desktop desktop, const std::string& path, WallpaperPlacement placement,
                        const MonitorArea& monitor, const std::string& copy_dir)
{
    const std::string copy =
        make_wallpaper_copy(path, copy_dir + "/monitor-" + safe_file_name(monitor.name));
    if (copy.empty())
        return false;
    switch (desktop) {
    case Desktop::Plasma:
        return set_plasma_wallpaper(copy, placement, monitor);
    case Desktop::Xfce:
        return set_xfce(copy, placement, monitor.name);
    case Desktop::Hyprland:
        return set_hyprland_wallpaper(copy, placement, monitor.name);
    case Desktop::Wlroots:
        return set_wlroots_wallpaper(copy, placement, monitor.name);
    default:
        break;
    }
    return false;
}

// Sets one picture over the whole screen area that shows the new picture on `monitor` and keeps
// the others, on a desktop that spans a picture over every monitor.
bool set_spanning_monitors(Desktop desktop, const std::string& path, WallpaperPlacement placement,
                           const MonitorArea& monitor, const std::vector<MonitorArea>& monitors,
                           const std::string& copy_dir)
{
    const std::string copy = make_screen_area_copy(path, placement, monitor, monitors, copy_dir);
    if (copy.empty())
        return false;
    switch (desktop) {
    case Desktop::Gnome:
        return set_gnome(copy, WallpaperPlacement::Span);
    case Desktop::Cinnamon:
        return set_cinnamon(copy, WallpaperPlacement::Span);
    case Desktop::Mate:
        return set_mate(copy, WallpaperPlacement::Span);
    case Desktop::Lxde:
        return set_lxde(copy, WallpaperPlacement::Span);
    case Desktop::OtherX11:
        return set_other_x11(copy, WallpaperPlacement::Span);
    default:
        break;
    }
    return false;
}

} // namespace

WallpaperPlacement placement_of_style(int style)
{
    switch (style) {
    case 1:
        return WallpaperPlacement::Centred;
    case 2:
        return WallpaperPlacement::Stretched;
    case 3:
        return WallpaperPlacement::Fit;
    case 4:
        return WallpaperPlacement::Fill;
    case 5:
        return WallpaperPlacement::Span;
    default:
        return WallpaperPlacement::Tiled;
    }
}

bool set_desktop_wallpaper(const std::string& path, int style, const std::string& copy_dir)
{
    const std::string copy = make_wallpaper_copy(path, copy_dir);
    if (copy.empty())
        return false;
    const WallpaperPlacement placement = placement_of_style(style);
    switch (current_desktop()) {
    case Desktop::Gnome:
        return set_gnome(copy, placement);
    case Desktop::Cinnamon:
        return set_cinnamon(copy, placement);
    case Desktop::Mate:
        return set_mate(copy, placement);
    case Desktop::Deepin:
        return set_deepin(copy, placement);
    case Desktop::Plasma:
        return set_plasma_wallpaper(copy, placement, std::nullopt);
    case Desktop::Xfce:
        return set_xfce(copy, placement, {});
    case Desktop::Lxqt:
        return set_lxqt(copy, placement);
    case Desktop::Lxde:
        return set_lxde(copy, placement);
    case Desktop::Hyprland:
        return set_hyprland_wallpaper(copy, placement, {});
    case Desktop::Wlroots:
        return set_wlroots_wallpaper(copy, placement, {});
    case Desktop::OtherX11:
        return set_other_x11(copy, placement);
    case Desktop::None:
        break;
    }
    return false;
}

bool set_monitor_wallpaper(const std::string& path, int style, const std::string& copy_dir, int x,
                           int y)
{
    const std::vector<MonitorArea> monitors = screen_monitors();
    const std::optional<MonitorArea> monitor = monitor_at(monitors, x, y);
    if (!monitor)
        return false;
    const WallpaperPlacement placement = placement_of_style(style);
    const Desktop desktop = current_desktop();
    switch (desktop) {
    case Desktop::Plasma:
    case Desktop::Xfce:
    case Desktop::Hyprland:
    case Desktop::Wlroots:
        return set_on_own_monitor(desktop, path, placement, *monitor, copy_dir);
    case Desktop::Gnome:
    case Desktop::Cinnamon:
    case Desktop::Mate:
    case Desktop::Lxde:
    case Desktop::OtherX11:
        return set_spanning_monitors(desktop, path, placement, *monitor, monitors, copy_dir);
    default:
        break;
    }
    return false;
}
