#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class QWidget;

// The forms the kit builds its windows from, registered by name by the program (the setup
// functions of the uic-generated `Ui::` classes of src/app/windows/), so the kit knows no window
// of its own. A window is made by its form; a page of it that has a form of its own (a page of
// the main window's tabs) is left empty in the window's form and filled by the page's form, found
// by the page's object name (a page the window does not have is reported as a warning).
class WindowForms
{
public:
    // Builds the controls of a form on the widget given: a new top-level widget for a window,
    // the page's widget for a page.
    using Setup = std::function<void(QWidget*)>;

    void add_window(std::string window, Setup setup);
    // A page built by the uic-generated form class `Ui`, whose instance is kept: once the window
    // is built, page_form<Ui>(page) gives the page's controls as the form's members, for a view
    // that works on them directly.
    template <typename Ui> void add_page_form(std::string window, std::string page)
    {
        auto form = std::make_shared<Ui>();
        forms_.push_back({std::move(window), std::move(page),
                          [form](QWidget* widget) { form->setupUi(widget); }, form, &typeid(Ui)});
    }
    // The form of `page` registered by add_page_form<Ui>; null when there is none of that class.
    // Its members are valid while the window it was last built into is open.
    template <typename Ui> Ui* page_form(const std::string& page) const
    {
        const Form* form = find_page(page);
        return form && form->type && *form->type == typeid(Ui) ? static_cast<Ui*>(form->kept.get())
                                                               : nullptr;
    }

    // The window with every page filled, shown nowhere yet; null when no form has that name.
    QWidget* build(const std::string& window) const;

private:
    struct Form
    {
        std::string window;
        std::string page; // empty for the window's own form
        Setup setup;
        std::shared_ptr<void> kept; // the form instance of add_page_form
        const std::type_info* type = nullptr;
    };

    const Form* find_page(const std::string& page) const;

    std::vector<Form> forms_;
};

// The setup function of a uic-generated form class.
template <typename Ui> WindowForms::Setup form_setup()
{
    return [](QWidget* widget) { Ui().setupUi(widget); };
}
