/*
 * Runs a private dbus-daemon from a permissive session configuration written into a temporary
 * folder, connects to it under a named connection, and exports a virtual object that plays the
 * freedesktop notification service. The constructor goes step by step and returns at the first
 * failure, so address_ stays empty unless every step worked. NotificationsObject records Notify
 * calls, numbering them from 1, and answers GetCapabilities; invoke sends ActionInvoked from the
 * same connection, as the service itself would. The destructor undoes the steps in reverse:
 * unregister, disconnect, drop the object, stop the daemon.
 */
#include "support/fake_notification_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <filesystem>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// A session bus that lets every local peer own any name and send anything.
std::string bus_configuration(const std::string& socket)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" +
           socket +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

} // namespace

// The service's object. The bus may deliver its calls on its own thread, so what it records is
// guarded.
class NotificationsObject : public QDBusVirtualObject
{
public:
    std::vector<ReceivedNotice> notices() const
    {
        const std::lock_guard lock(mutex_);
        return notices_;
    }

    QString introspect(const QString&) const override { return {}; }

    // Messages of other interfaces are declined with false; every message of the notifications
    // interface is answered here, either with a result or with an UnknownMethod error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != interface)
            return false;
        QDBusMessage reply;
        // Notify takes eight arguments in the notification specification (app name, replaced id,
        // icon, summary, body, actions, hints, timeout); only 3, 4 and 5 are read, and a Notify
        // with another count gets the error reply.
        if (message.member() == "Notify" && message.arguments().size() == 8) {
            const QList<QVariant> arguments = message.arguments();
            ReceivedNotice notice;
            notice.summary = arguments[3].toString().toStdString();
            notice.body = arguments[4].toString().toStdString();
            for (const QString& action : arguments[5].toStringList())
                notice.actions.push_back(action.toStdString());
            {
                const std::lock_guard lock(mutex_);
                // Ids come from the count taken under the lock, so calls arriving together still
                // get distinct ids: the first notice is 1, the third 3. The replaced-id argument
                // is ignored, so every call makes a new notice.
                notice.id = static_cast<unsigned>(notices_.size()) + 1;
                notices_.push_back(notice);
            }
            reply = message.createReply(QVariant::fromValue(uint(notice.id)));
        } else if (message.member() == "GetCapabilities") {
            // Announces actions and body support, so a client that checks capabilities sends both.
            reply = message.createReply(QStringList{"actions", "body"});
        } else {
            reply = message.createErrorReply(QDBusError::UnknownMethod, message.member());
        }
        connection.send(reply);
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<ReceivedNotice> notices_;
};

FakeNotificationService::FakeNotificationService()
    : connection_name_(QStringLiteral("fake-notification-service"))
{
    const std::string socket = (dir_ / "bus").string();
    const std::string configuration = (dir_ / "session.conf").string();
    QFile file(QString::fromStdString(configuration));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray::fromStdString(bus_configuration(socket)));
    file.close();
    // The daemon prints its address once it accepts connections; its socket file appears
    // earlier, when a connection may still be refused.
    daemon_.start("dbus-daemon", {"--nofork", "--nopidfile", "--print-address=1",
                                  "--config-file=" + QString::fromStdString(configuration)});
    // Each wait allows 30 seconds; a daemon that fails to start or never prints its address leaves
    // address_ empty.
    if (!daemon_.waitForStarted(30000))
        return;
    // With --print-address=1 the address goes to standard output, and a whole line there means the
    // daemon is ready to accept connections.
    while (!daemon_.canReadLine()) {
        if (!daemon_.waitForReadyRead(30000))
            return;
    }
    // The connection is named so the destructor and invoke can find it again through
    // connection_name_.
    QDBusConnection bus = QDBusConnection::connectToBus(
        QString::fromStdString("unix:path=" + socket), connection_name_);
    if (!bus.isConnected())
        return;
    object_ = std::make_unique<NotificationsObject>();
    // The object must outlive its registration; it is owned here and reset only after the
    // destructor has unregistered it and disconnected.
    if (!bus.registerVirtualObject(path, object_.get()) || !bus.registerService(service))
        return;
    // Set last, so a non-empty address means every step above succeeded.
    address_ = "unix:path=" + socket;
}

FakeNotificationService::~FakeNotificationService()
{
    {
        // Scoped so this handle is gone before disconnectFromBus runs.
        QDBusConnection bus(connection_name_);
        if (bus.isConnected())
            bus.unregisterObject(path);
    }
    QDBusConnection::disconnectFromBus(connection_name_);
    // Dropped only after the connection that could deliver calls to it is gone.
    object_.reset();
    daemon_.terminate();
    daemon_.waitForFinished(5000);
}

std::vector<ReceivedNotice> FakeNotificationService::notices() const
{
    // Empty when the object was never made because the bus did not connect.
    return object_ ? object_->notices() : std::vector<ReceivedNotice>{};
}

void FakeNotificationService::invoke(unsigned id, const std::string& key) const
{
    // Sent from the service's own connection, with the notice id and the action key as the
    // signal's two arguments.
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, "ActionInvoked");
    signal << uint(id) << QString::fromStdString(key);
    QDBusConnection(connection_name_).send(signal);
}
