/*
 * Keeps the registered forms in registration order and builds a window on demand: the window's own
 * form, the entry with an empty page, sets up a new parentless widget, then each page form
 * registered for the same window is applied to the descendant widget with that object name. Only
 * the first own form found for a name is used.
 */
#include "kit/qt/window_forms.h"

#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <utility>

void WindowForms::add_window(std::string window, Setup setup)
{
    forms_.push_back({std::move(window), {}, std::move(setup), {}, nullptr});
}

QWidget* WindowForms::build(const std::string& window) const
{
    const auto own = std::find_if(forms_.begin(), forms_.end(), [&](const Form& form) {
        return form.window == window && form.page.empty();
    });
    if (own == forms_.end()) {
        return nullptr;
    }
    auto* built = new QWidget;
    own->setup(built);
    for (const Form& form : forms_) {
        if (form.window != window || form.page.empty()) {
            continue;
        }
        auto* page = built->findChild<QWidget*>(QString::fromStdString(form.page));
        if (!page) {
            // A page registered under a name its window does not have stays missing: say so.
            qWarning("window %s has no page %s", window.c_str(), form.page.c_str());
            continue;
        }
        form.setup(page);
    }
    return built;
}

const WindowForms::Form* WindowForms::find_page(const std::string& page) const
{
    const auto found = std::find_if(forms_.begin(), forms_.end(),
                                    [&](const Form& form) { return form.page == page; });
    // The first form registered under that page name, whatever its window.
    return found == forms_.end() ? nullptr : &*found;
}
