#pragma once

#include "support/temp_dir.h"

#include <QProcess>
#include <QString>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NotificationsObject;

// One Notify call the fake notification service received.
struct ReceivedNotice
{
    unsigned id = 0;
    std::string summary;
    std::string body;
    // The actions as sent: key, label, key, label...
    std::vector<std::string> actions;
};

// A private session bus (a dbus-daemon of its own, with its own configuration, on a socket in a
// temporary folder) with a fake org.freedesktop.Notifications service on it, which records every
// Notify call and answers it with a new id, and can send ActionInvoked as a user's click does.
class FakeNotificationService
{
public:
    FakeNotificationService();
    ~FakeNotificationService();
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    // The bus's address, for DBUS_SESSION_BUS_ADDRESS; empty when the bus did not start.
    const std::string& address() const { return address_; }

    // The Notify calls received so far, oldest first.
    std::vector<ReceivedNotice> notices() const;

    // Sends the service's ActionInvoked signal for notice `id` and action `key`.
    void invoke(unsigned id, const std::string& key) const;

private:
    TempDir dir_;
    QProcess daemon_;
    std::string address_;
    QString connection_name_;
    std::unique_ptr<NotificationsObject> object_;
};
