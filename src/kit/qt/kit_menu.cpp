/*
 * Keeps the program's pop-up menus in a map keyed by number, as guarded pointers that turn null
 * when a menu is destroyed. create builds a styled QMenu from the item list, replaces any menu of
 * the same number and routes clicks to the callback as (menu number, item index). menu, item_title
 * and popup look a menu up by number and do nothing, or return empty, when none exists.
 */
#include "kit/qt/kit_menu.h"

#include "kit/qt/control_style.h"
#include "kit/qt/kit_fonts.h"
#include "kit/qt/picture_view.h"

#include <QCursor>
#include <QMenu>

namespace {

QString menu_sheet(const MenuStyle& style)
{
    // The arguments fill %1 icon size, %2 item height, %3 text colour and %4 highlight colour. The
    // menu's own skin is appended after these rules, so its rules come later and take precedence
    // at equal specificity.
    return QStringLiteral("QMenu { icon-size: %1px; }\n"
                          "QMenu::item { height: %2px; color: %3; padding: 0px 24px 0px 8px; }\n"
                          "QMenu::item:selected { background-color: %4; }\n"
                          "QMenu::separator { height: 1px; }\n")
               .arg(style.icon_size)
               .arg(style.item_height)
               .arg(css_color(style.text_color), css_color(style.highlight_color)) +
           QString::fromStdString(style.skin);
}

} // namespace

KitMenus::~KitMenus()
{
    // Menus with an owner are deleted by that owner. A guarded pointer that is already null is
    // skipped.
    for (auto& [number, menu] : menus_) {
        if (menu && !menu->parent()) {
            delete menu.data();
        }
    }
}

void KitMenus::create(int number, const std::vector<MenuItem>& items, const MenuStyle& style,
                      std::function<void(int menu, int item)> on_click, QWidget* owner)
{
    if (QMenu* old = menu(number)) {
        // The deletion is deferred, so a menu replaced from inside its own click handler is not
        // destroyed while its signal is still running.
        old->deleteLater();
    }
    auto* created = new QMenu(owner);
    created->setFont(kit_font(KitFont::Normal));
    created->setStyleSheet(menu_sheet(style));
    for (const MenuItem& item : items) {
        if (item.title.empty()) {
            created->addSeparator();
        } else {
            created->addAction(QIcon(picture_view::decode(item.icon)),
                               QString::fromStdString(item.title));
        }
    }
    // Separators are actions too, so indexOf counts them: for items "Open", "", "Quit", a click on
    // Quit reports 2. The menu is the connection's context, so the handler goes away with the
    // menu.
    QObject::connect(created, &QMenu::triggered, created,
                     [created, number, on_click = std::move(on_click)](QAction* action) {
                         if (on_click) {
                             on_click(number, static_cast<int>(created->actions().indexOf(action)));
                         }
                     });
    menus_[number] = created;
}

QMenu* KitMenus::menu(int number) const
{
    const auto found = menus_.find(number);
    return found != menus_.end() ? found->second.data() : nullptr;
}

std::string KitMenus::item_title(int number, int item) const
{
    const QMenu* target = menu(number);
    // An unknown menu or an index out of range yields an empty title; so does a separator's index.
    if (!target || item < 0 || item >= target->actions().size()) {
        return {};
    }
    return target->actions().at(item)->text().toStdString();
}

void KitMenus::popup(int number)
{
    if (QMenu* target = menu(number)) {
        target->popup(QCursor::pos());
    }
}
