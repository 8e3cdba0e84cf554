#pragma once

#include <functional>
#include <map>
#include <set>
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

// How a right-click on a list pops its menu up.
struct MenuPopup
{
    // Only on a row, not on the list's empty space.
    bool rows_only = false;
    // Window events are handled this long first, so the clicked row shows selected under the menu.
    int settle_ms = 0;
};

// The registry of the pop-up menus: each page creates the menu of its own list with the entries'
// commands, and a click on an item runs the command of that entry. The registry alone handles
// right-clicks on a list that has a menu; a list has one menu only.
class MenuCommands
{
public:
    // Menus are drawn with `menu_skin` and take their icons from `icon_dir` (ending in "/").
    MenuCommands(UiKit& kit, std::string icon_dir, std::string menu_skin);
    MenuCommands(const MenuCommands&) = delete;
    MenuCommands& operator=(const MenuCommands&) = delete;

    // Creates `menu` from `entries` and pops it up on a right-click on `list` as `popup` says.
    // False, changing nothing, when the menu or the list has one already.
    bool create(PopupMenu menu, RowListView& list, std::vector<MenuEntry> entries,
                MenuPopup popup = {});
    // Creates `menu` from `entries` for a list whose page pops it up itself (pop_up). False,
    // changing nothing, when the menu exists already.
    bool create(PopupMenu menu, std::vector<MenuEntry> entries);
    // Pops `menu` up at the mouse, after handling window events for `settle_ms` first.
    void pop_up(PopupMenu menu, int settle_ms = 0) const;

    // Runs the command of item `item` of `menu`, as a click on it does; a separator, an entry
    // without a command or an item out of range does nothing.
    void run(PopupMenu menu, int item) const;

private:
    UiKit& kit_;
    std::string icon_dir_;
    std::string menu_skin_;
    std::map<PopupMenu, std::vector<MenuEntry>> menus_;
    std::set<const RowListView*> lists_;
};
