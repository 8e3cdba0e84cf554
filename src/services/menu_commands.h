#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class RowListView;
class UiKit;

// The pop-up menus of the main window's lists.
enum class PopupMenu { VideoParts = 1, SearchResults, Music, Wallpaper };

// One item of a pop-up menu: its title, its icon (a file under the icon folder, or none) and what
// a click on it does. An entry without a title is a separator.
struct MenuEntry
{
    std::string title;
    std::string icon;
    std::function<void()> command;

    static MenuEntry separator() { return {}; }
};

// The registry of the pop-up menus: each page creates the menu of its own list with the entries'
// commands, and a click on an item runs the command of that entry.
class MenuCommands
{
public:
    // Menus are drawn with `menu_skin` and take their icons from `icon_dir` (ending in "/").
    MenuCommands(UiKit& kit, std::string icon_dir, std::string menu_skin);
    MenuCommands(const MenuCommands&) = delete;
    MenuCommands& operator=(const MenuCommands&) = delete;

    // Creates `menu` from `entries` and pops it up on a right-click on `list`.
    void create(PopupMenu menu, RowListView& list, std::vector<MenuEntry> entries);

    // Runs the command of item `item` of `menu`, as a click on it does; a separator, an entry
    // without a command or an item out of range does nothing.
    void run(PopupMenu menu, int item) const;

private:
    UiKit& kit_;
    std::string icon_dir_;
    std::string menu_skin_;
    std::map<PopupMenu, std::vector<MenuEntry>> menus_;
};
