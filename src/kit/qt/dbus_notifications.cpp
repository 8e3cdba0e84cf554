/*
 * Sends desktop notices as asynchronous Notify calls over a session-bus connection of this
 * object's own, opened on first use. It routes the service's ActionInvoked and NotificationClosed
 * signals back to the callbacks. notify() stores a notice's callback under the id the service
 * returns, but only once the reply arrives. action_invoked runs and forgets that callback, and
 * closed just forgets it. The connection is named after the object's address, so each instance
 * keeps its own connection, and the destructor drops it.
 */
#include "kit/qt/dbus_notifications.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The service picks how long a notice stays.
constexpr int default_timeout = -1;

// The session bus's address: the one the session names, else the usual per-user socket.
QString session_bus_address()
{
    // A named address wins even if it cannot be reached; connect_bus then reports the failure.
    const QString named = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!named.isEmpty())
        return named;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without a runtime directory or its socket file, the empty result makes connect_bus report no
    // bus.
    if (runtime.isEmpty() || !QFileInfo::exists(runtime + "/bus"))
        return {};
    return "unix:path=" + runtime + "/bus";
}

QStringList action_list(const std::vector<NotificationAction>& actions)
{
    QStringList list;
    // The list alternates each key with its label, so one action with key save and label Save
    // gives ["save", "Save"].
    for (const NotificationAction& action : actions)
        list << QString::fromStdString(action.key) << QString::fromStdString(action.label);
    return list;
}

} // namespace

DbusNotifications::DbusNotifications()
    : connection_name_(
          QStringLiteral("tarnel-notifications-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{}

DbusNotifications::~DbusNotifications()
{
    if (connected_)
        QDBusConnection::disconnectFromBus(connection_name_);
}

bool DbusNotifications::window_active() const
{
    return QApplication::activeWindow() != nullptr;
}

bool DbusNotifications::connect_bus()
{
    if (connected_)
        return true;
    const QString address = session_bus_address();
    if (address.isEmpty())
        return false;
    QDBusConnection bus = QDBusConnection::connectToBus(address, connection_name_);
    if (!bus.isConnected()) {
        // The name stays registered after a failed connect, so it is removed to let a later notice
        // retry under the same name.
        QDBusConnection::disconnectFromBus(connection_name_);
        return false;
    }
    // Naming the service makes the bus connection accept these signals only from its owner.
    bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                SLOT(action_invoked(uint, QString)));
    bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                SLOT(closed(uint, uint)));
    connected_ = true;
    return true;
}

void DbusNotifications::notify(const DesktopNotice& notice,
                               std::function<void(const std::string& key)> on_action)
{
    if (!connect_bus())
        return;
    // The arguments go in order: application name, replace id 0 (a new notice), no icon, summary,
    // escaped body, actions, no hints, and timeout.
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "Notify");
    // The body may be read as markup by the service: the text is escaped to show as it is.
    call << QCoreApplication::applicationName() << uint(0) << QString()
         << QString::fromStdString(notice.summary)
         << QString::fromStdString(notice.body).toHtmlEscaped() << action_list(notice.actions)
         << QVariantMap() << default_timeout;
    const QDBusPendingCall pending = QDBusConnection(connection_name_).asyncCall(call);
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, on_action = std::move(on_action)](QDBusPendingCallWatcher* done) {
                // The watcher is deleted later because it is still emitting the signal being
                // handled.
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                // A failed call, or a notice without a callback, stores nothing, so action_invoked
                // ignores its actions.
                if (reply.isValid() && on_action)
                    actions_[reply.value()] = on_action;
            });
}

void DbusNotifications::action_invoked(uint id, const QString& key)
{
    const auto found = actions_.find(id);
    if (found == actions_.end())
        return;
    // The callback is moved out and its entry erased before it runs, so a callback that raises
    // another notice cannot disturb the entry in use.
    const auto on_action = std::move(found->second);
    actions_.erase(found);
    on_action(key.toStdString());
}

void DbusNotifications::closed(uint id, uint)
{
    // An id with no stored callback is ignored.
    actions_.erase(id);
}
