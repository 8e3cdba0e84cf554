#include "services/menu_commands.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"

MenuCommands::MenuCommands(UiKit& kit, std::string icon_dir, std::string menu_skin)
    : kit_(kit), icon_dir_(std::move(icon_dir)), menu_skin_(std::move(menu_skin))
{}

bool MenuCommands::create(PopupMenu menu, RowListView& list, std::vector<MenuEntry> entries,
                          MenuPopup popup)
{
    if (menus_.contains(menu) || lists_.contains(&list))
        return false;
    std::vector<MenuItem> items;
    for (const MenuEntry& entry : entries) {
        const std::string icon =
            entry.icon.empty() ? std::string() : read_file(icon_dir_ + entry.icon).value_or("");
        items.push_back({icon, entry.title});
    }
    menus_[menu] = std::move(entries);
    lists_.insert(&list);
    MenuStyle style;
    style.skin = menu_skin_;
    const int number = static_cast<int>(menu);
    kit_.create_menu(number, items, style, [this, menu](int, int item) { run(menu, item); });
    list.on_right_click([this, number, popup](int row) {
        if (popup.rows_only && row < 0)
            return;
        if (popup.settle_ms > 0)
            kit_.wait_pumping(popup.settle_ms);
        kit_.popup_menu(number);
    });
    return true;
}

void MenuCommands::run(PopupMenu menu, int item) const
{
    const auto found = menus_.find(menu);
    if (found == menus_.end() || item < 0 || item >= static_cast<int>(found->second.size()))
        return;
    if (const auto& command = found->second[static_cast<std::size_t>(item)].command)
        command();
}
