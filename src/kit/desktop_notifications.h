#pragma once

#include <functional>
#include <string>
#include <vector>

// One button of a desktop notification: the key it answers with and the label it shows.
struct NotificationAction
{
    std::string key;
    std::string label;
};

// A desktop notification: its title, its text (plain, shown as it is) and its buttons.
struct DesktopNotice
{
    std::string summary;
    std::string body;
    std::vector<NotificationAction> actions;
};

// The desktop's notifications, for news the user may not be watching the window for. Use it on
// the user-interface thread.
class DesktopNotifications
{
public:
    virtual ~DesktopNotifications() = default;

    // True while one of the program's windows is the active window: the user sees it.
    virtual bool window_active() const = 0;

    // Raises `notice` on the desktop and returns at once; `on_action(key)` follows on the
    // user-interface thread when the user picks one of its actions. Without a notification
    // service nothing is shown and nothing follows.
    virtual void notify(const DesktopNotice& notice,
                        std::function<void(const std::string& key)> on_action) = 0;
};
