/*
 * Keeps one entry list per PopupMenu and at most one menu per list. create() reads each entry's
 * icon, registers the menu with the kit and routes its clicks to run(), which finds the entry by
 * index. The list form also hooks the list's right-click to pop_up().
 */
#include "services/menu_commands.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"

MenuCommands::MenuCommands(UiKit& kit, std::string icon_dir, std::string menu_skin)
    : kit_(kit), icon_dir_(std::move(icon_dir)), menu_skin_(std::move(menu_skin))
{}

bool MenuCommands::create(PopupMenu menu, RowListView& list, std::vector<MenuEntry> entries,
                          MenuPopup popup)
{
    // If the list already has a menu, or the menu exists, nothing is registered, so neither set
    // changes.
    if (lists_.contains(&list) || !create(menu, std::move(entries)))
        return false;
    lists_.insert(&list);
    list.on_right_click([this, menu, popup](int row) {
        // A negative row is a click on the list's empty space.
        if (popup.rows_only && row < 0)
            return;
        pop_up(menu, popup.settle_ms);
    });
    return true;
}

bool MenuCommands::create(PopupMenu menu, std::vector<MenuEntry> entries)
{
    if (menus_.contains(menu))
        return false;
    std::vector<MenuItem> items;
    for (const MenuEntry& entry : entries) {
        const std::string icon =
            entry.icon.empty() ? std::string() : read_file(icon_dir_ + entry.icon).value_or("");
        items.push_back({icon, entry.title});
    }
    menus_[menu] = std::move(entries);
    MenuStyle style;
    style.skin = menu_skin_;
    // The PopupMenu value is the menu's id with the kit; the callback's first argument is unused
    // and the item index goes to run().
    kit_.create_menu(static_cast<int>(menu), items, style,
                     [this, menu](int, int item) { run(menu, item); });
    return true;
}

void MenuCommands::pop_up(PopupMenu menu, int settle_ms) const
{
    if (settle_ms > 0)
        kit_.wait_pumping(settle_ms);
    kit_.popup_menu(static_cast<int>(menu));
}

void MenuCommands::run(PopupMenu menu, int item) const
{
    const auto found = menus_.find(menu);
    // Indices the kit reports outside the entries, such as -1, are ignored.
    if (found == menus_.end() || item < 0 || item >= static_cast<int>(found->second.size()))
        return;
    if (const auto& command = found->second[static_cast<std::size_t>(item)].command)
        command();
}
