#include "platform/desktop_wallpaper.h"

#include "platform/file_uri.h"
#include "platform/program_run.h"
#include "platform/wallpaper_copy.h"
#include "platform/x11_desktop.h"
#include "platform/x11_root_background.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

enum class Desktop { Gnome, Cinnamon, Mate, Plasma, Xfce, PlainX11, None };

// The desktop of this session, from the names XDG_CURRENT_DESKTOP lists (or DESKTOP_SESSION
// when it is not set).
Desktop current_desktop()
{
    const char* listed = std::getenv("XDG_CURRENT_DESKTOP");
    if (!listed || !*listed)
        listed = std::getenv("DESKTOP_SESSION");
    std::string names = listed ? listed : "";
    std::transform(names.begin(), names.end(), names.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::istringstream list(names);
    for (std::string name; std::getline(list, name, ':');) {
        if (name == "CINNAMON" || name == "X-CINNAMON")
            return Desktop::Cinnamon;
        if (name == "MATE")
            return Desktop::Mate;
        if (name == "KDE" || name == "PLASMA")
            return Desktop::Plasma;
        if (name == "XFCE" || name == "XFCE4")
            return Desktop::Xfce;
        if (name == "GNOME" || name == "UNITY" || name == "BUDGIE" || name == "GNOME-CLASSIC")
            return Desktop::Gnome;
    }
    return x11_desktop_session() ? Desktop::PlainX11 : Desktop::None;
}

bool runs(const Arguments& arguments)
{
    return run_program(arguments).succeeded;
}

// The picture-options value of the GNOME family (GNOME, Cinnamon, MATE).
const char* gnome_option(WallpaperPlacement placement)
{
    switch (placement) {
    case WallpaperPlacement::Centred:
        return "centered";
    case WallpaperPlacement::Stretched:
        return "stretched";
    case WallpaperPlacement::Fit:
        return "scaled";
    case WallpaperPlacement::Fill:
        return "zoom";
    case WallpaperPlacement::Span:
        return "spanned";
    case WallpaperPlacement::Tiled:
        break;
    }
    return "wallpaper";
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

// Plasma's FillMode of its image wallpaper (it has no spanning mode; filling comes nearest).
int plasma_fill_mode(WallpaperPlacement placement)
{
    switch (placement) {
    case WallpaperPlacement::Centred:
        return 6;
    case WallpaperPlacement::Stretched:
        return 0;
    case WallpaperPlacement::Fit:
        return 1;
    case WallpaperPlacement::Fill:
    case WallpaperPlacement::Span:
        return 2;
    case WallpaperPlacement::Tiled:
        break;
    }
    return 3;
}

// A JavaScript string literal holding `text`: quotes, backslashes and control characters are
// escaped, so the path can only ever be data in the script.
std::string script_string(const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            literal += "\\u00";
            literal += hex[byte >> 4];
            literal += hex[byte & 0x0F];
        } else {
            literal += c;
        }
    }
    return literal + "\"";
}

// The plasmashell script that sets the picture on every desktop of every screen.
std::string plasma_script(const std::string& copy, WallpaperPlacement placement)
{
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", " +
           script_string(file_uri(copy)) +
           ");\n"
           "    d.writeConfig(\"FillMode\", " +
           std::to_string(plasma_fill_mode(placement)) +
           ");\n"
           "}\n";
}

bool set_plasma(const std::string& copy, WallpaperPlacement placement)
{
    const ProgramRun call =
        run_program({"qdbus", "org.kde.plasmashell", "/PlasmaShell",
                     "org.kde.PlasmaShell.evaluateScript", plasma_script(copy, placement)});
    return call.succeeded || runs({"plasma-apply-wallpaperimage", copy});
}

// XFCE's image-style values.
int xfce_style(WallpaperPlacement placement)
{
    switch (placement) {
    case WallpaperPlacement::Centred:
        return 1;
    case WallpaperPlacement::Stretched:
        return 3;
    case WallpaperPlacement::Fit:
        return 4;
    case WallpaperPlacement::Fill:
        return 5;
    case WallpaperPlacement::Span:
        return 6;
    case WallpaperPlacement::Tiled:
        break;
    }
    return 2;
}

// Every ".../last-image" property of the desktop channel: one for each monitor and workspace.
std::vector<std::string> xfce_image_properties()
{
    const ProgramRun listing = run_program({"xfconf-query", "-c", "xfce4-desktop", "-l"});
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

bool set_xfce(const std::string& copy, WallpaperPlacement placement)
{
    const std::vector<std::string> properties = xfce_image_properties();
    const std::string style = std::to_string(xfce_style(placement));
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
    case Desktop::Plasma:
        return set_plasma(copy, placement);
    case Desktop::Xfce:
        return set_xfce(copy, placement);
    case Desktop::PlainX11:
        return set_x11_root_background(copy, placement);
    case Desktop::None:
        break;
    }
    return false;
}
