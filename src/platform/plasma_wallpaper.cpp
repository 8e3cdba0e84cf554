#include "platform/plasma_wallpaper.h"

#include "platform/desktop_program.h"
#include "platform/file_uri.h"
#include "platform/placement_names.h"

#include <vector>

namespace {

// Plasma's FillMode values of its image wallpaper (it has no spanning mode; filling comes
// nearest).
constexpr PlacementNames plasma_fill_modes = {"6", "0", "1", "2", "2", "3"};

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

// The test a desktop must pass to get the picture: every desktop, or those of one monitor's
// screen.
std::string desktop_condition(const std::optional<MonitorArea>& monitor)
{
    if (!monitor)
        return "true";
    return "screenGeometry(d.screen).x == " + std::to_string(monitor->x) +
           " && screenGeometry(d.screen).y == " + std::to_string(monitor->y);
}

// The plasmashell script that sets the picture on the chosen desktops.
std::string plasma_script(const std::string& picture, WallpaperPlacement placement,
                          const std::optional<MonitorArea>& monitor)
{
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    if (!(" +
           desktop_condition(monitor) +
           "))\n"
           "        continue;\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", " +
           script_string(file_uri(picture)) +
           ");\n"
           "    d.writeConfig(\"FillMode\", " +
           placement_name(plasma_fill_modes, placement) +
           ");\n"
           "}\n";
}

// The call of plasmashell's evaluateScript with the first D-Bus tool there is; empty when there
// is none.
std::vector<std::string> script_call(const std::string& script)
{
    for (const char* tool : {"qdbus6", "qdbus"}) {
        if (program_on_path(tool))
            return {tool, "org.kde.plasmashell", "/PlasmaShell",
                    "org.kde.PlasmaShell.evaluateScript", script};
    }
    if (program_on_path("dbus-send"))
        return {"dbus-send",
                "--session",
                "--type=method_call",
                "--print-reply",
                "--dest=org.kde.plasmashell",
                "/PlasmaShell",
                "org.kde.PlasmaShell.evaluateScript",
                "string:" + script};
    return {};
}

} // namespace

bool set_plasma_wallpaper(const std::string& picture, WallpaperPlacement placement,
                          const std::optional<MonitorArea>& monitor)
{
    const std::vector<std::string> call = script_call(plasma_script(picture, placement, monitor));
    if (!call.empty() && desktop_program_succeeds(call))
        return true;
    return !monitor && desktop_program_succeeds({"plasma-apply-wallpaperimage", picture});
}
