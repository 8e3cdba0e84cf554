#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

// The forms the kit builds its windows from, registered by name by the program (the setup
// functions of the uic-generated `Ui::` classes of src/app/windows/), so the kit knows no window
// of its own. A window is made by its form; a page of it that has a form of its own (a page of
// the main window's tabs) is left empty in the window's form and filled by the page's form, found
// by the page's object name.
class WindowForms
{
public:
    // Builds the controls of a form on the widget given: a new top-level widget for a window,
    // the page's widget for a page.
    using Setup = std::function<void(QWidget*)>;

    void add_window(std::string window, Setup setup);
    void add_page(std::string window, std::string page, Setup setup);

    // The window with every page filled, shown nowhere yet; null when no form has that name.
    QWidget* build(const std::string& window) const;

private:
    struct Form
    {
        std::string window;
        std::string page; // empty for the window's own form
        Setup setup;
    };

    std::vector<Form> forms_;
};

// The setup function of a uic-generated form class.
template <typename Ui> WindowForms::Setup form_setup()
{
    return [](QWidget* widget) { Ui().setupUi(widget); };
}
