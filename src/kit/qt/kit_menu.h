#pragma once

#include "kit/window_kit.h"

#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;
class QWidget;

// The program's pop-up menus by number. Items carry an icon and a title; an empty title makes a
// separator, which still counts as an item, so indexes match the item list the menu was made of.
class KitMenus
{
public:
    KitMenus() = default;
    ~KitMenus();
    KitMenus(const KitMenus&) = delete;
    KitMenus& operator=(const KitMenus&) = delete;

    // Replaces a menu of the same number. The owner window, when given, owns the menu.
    void create(int number, const std::vector<MenuItem>& items, const MenuStyle& style,
                std::function<void(int menu, int item)> on_click, QWidget* owner);
    std::string item_title(int number, int item) const;
    QMenu* menu(int number) const;
    // Opens the menu at the mouse position and returns at once.
    void popup(int number);

private:
    std::map<int, QPointer<QMenu>> menus_;
};
