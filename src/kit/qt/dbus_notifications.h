#pragma once

#include "kit/desktop_notifications.h"

#include <QObject>
#include <QString>
#include <map>

// Desktop notifications through the session bus's org.freedesktop.Notifications service. The
// bus is the one DBUS_SESSION_BUS_ADDRESS names (else $XDG_RUNTIME_DIR/bus), reached on the
// first notice on a connection of this object's own; without a bus or a service notices are
// dropped. Only the service's own ActionInvoked signals for notices raised here are acted on.
class DbusNotifications : public QObject, public DesktopNotifications
{
    Q_OBJECT

public:
    DbusNotifications();
    ~DbusNotifications() override;
    DbusNotifications(const DbusNotifications&) = delete;
    DbusNotifications& operator=(const DbusNotifications&) = delete;

    bool window_active() const override;
    void notify(const DesktopNotice& notice,
                std::function<void(const std::string& key)> on_action) override;

private slots:
    void action_invoked(uint id, const QString& key);
    void closed(uint id, uint reason);

private:
    // Connects to the session bus once; false when there is none.
    bool connect_bus();

    QString connection_name_;
    bool connected_ = false;
    // What each notice raised here, by the service's id, does when one of its actions is picked.
    std::map<uint, std::function<void(const std::string& key)>> actions_;
};
