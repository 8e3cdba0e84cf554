#include "platform/wayland_wallpaper.h"

#include "data/json_doc.h"
#include "platform/child_process.h"
#include "platform/desktop_program.h"
#include "platform/placement_names.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// How long a new swaybg must keep running to count as showing the picture: it exits at once
// when it cannot reach the compositor or read the picture.
constexpr int swaybg_start_ms = 1000;

// swww's --resize values (it has neither stretching nor tiling in every version: filling comes
// nearest) and swaybg's --mode values.
constexpr PlacementNames swww_resize = {"no", "crop", "fit", "crop", "crop", "crop"};
constexpr PlacementNames swaybg_modes = {"center", "stretch", "fit", "fill", "fill", "tile"};

bool set_by_swww(const std::string& picture, WallpaperPlacement placement,
                 const std::string& output)
{
    Arguments arguments = {"swww", "img", picture, "--resize",
                           placement_name(swww_resize, placement)};
    if (!output.empty())
        arguments.insert(arguments.end(), {"--outputs", output});
    return desktop_program_succeeds(arguments);
}

// The swaybg processes this program started, by the output they paint ("" for every output).
std::map<std::string, pid_t>& our_swaybgs()
{
    static std::map<std::string, pid_t> started;
    return started;
}

std::mutex& swaybgs_lock()
{
    static std::mutex lock;
    return lock;
}

bool set_by_swaybg(const std::string& picture, WallpaperPlacement placement,
                   const std::string& output)
{
    Arguments arguments = {"swaybg"};
    if (!output.empty())
        arguments.insert(arguments.end(), {"-o", output});
    arguments.insert(arguments.end(),
                     {"-i", picture, "-m", placement_name(swaybg_modes, placement)});
    const pid_t started = start_child(
        {.arguments = arguments, .working_dir = {}, .own_session = true, .output_fd = -1});
    if (started < 0 || !keeps_running(started, swaybg_start_ms))
        return false;
    const std::lock_guard hold(swaybgs_lock());
    auto& ours = our_swaybgs();
    // A picture for every output replaces each one painted before; one for an output replaces
    // that output's own.
    for (auto it = ours.begin(); it != ours.end();) {
        if (output.empty() || it->first == output) {
            end_child(it->second);
            it = ours.erase(it);
        } else {
            ++it;
        }
    }
    ours[output] = started;
    return true;
}

// hyprpaper's wallpaper value for a monitor: its name, then the picture with the placement's
// prefix (hyprpaper covers the monitor unless told to contain or tile).
std::string hyprpaper_value(const std::string& monitor, const std::string& picture,
                            WallpaperPlacement placement)
{
    std::string prefix;
    if (placement == WallpaperPlacement::Fit)
        prefix = "contain:";
    else if (placement == WallpaperPlacement::Tiled)
        prefix = "tile:";
    return monitor + "," + prefix + picture;
}

std::vector<std::string> hyprland_monitors()
{
    std::vector<std::string> names;
    const ProgramRun listing = run_desktop_program({"hyprctl", "monitors", "-j"});
    JsonDoc monitors;
    if (!listing.succeeded || !monitors.parse(listing.output))
        return names;
    for (int i = 0; i < monitors.count(""); ++i) {
        const std::string name = monitors.get_text("[" + std::to_string(i) + "].name");
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// hyprctl reaches hyprpaper only when it runs; hyprpaper answers "ok" to what it did.
bool hyprpaper_does(const Arguments& arguments)
{
    const ProgramRun call = run_desktop_program(arguments);
    return call.succeeded && call.output.substr(0, call.output.find_last_not_of(" \n") + 1) == "ok";
}

// Sets the picture hyprpaper has loaded on the monitors.
bool set_by_hyprpaper(const std::string& picture, WallpaperPlacement placement,
                      const std::string& monitor)
{
    const std::vector<std::string> monitors =
        monitor.empty() ? hyprland_monitors() : std::vector<std::string>{monitor};
    for (const std::string& name : monitors) {
        if (!hyprpaper_does(
                {"hyprctl", "hyprpaper", "wallpaper", hyprpaper_value(name, picture, placement)}))
            return false;
    }
    // The pictures no monitor shows any more are let go, so memory does not grow with each one.
    desktop_program_succeeds({"hyprctl", "hyprpaper", "unload", "unused"});
    return !monitors.empty();
}

} // namespace

bool set_wlroots_wallpaper(const std::string& picture, WallpaperPlacement placement,
                           const std::string& output)
{
    if (program_on_path("swww") && desktop_program_succeeds({"swww", "query"}))
        return set_by_swww(picture, placement, output);
    return set_by_swaybg(picture, placement, output);
}

bool set_hyprland_wallpaper(const std::string& picture, WallpaperPlacement placement,
                            const std::string& monitor)
{
    if (program_on_path("hyprctl") && hyprpaper_does({"hyprctl", "hyprpaper", "preload", picture}))
        return set_by_hyprpaper(picture, placement, monitor);
    return set_wlroots_wallpaper(picture, placement, monitor);
}
