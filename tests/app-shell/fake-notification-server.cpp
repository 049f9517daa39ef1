/*
 * Plays the desktop's notification service on a given D-Bus connection: it records what clients
 * send to Notify and can signal a pressed action back to them.
 */
#include "fake-notification-server.h"

#include <QDBusMessage>

using namespace Qt::StringLiterals;

namespace quorvane {

FakeNotificationServer::FakeNotificationServer(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

bool FakeNotificationServer::start()
{
    // The object comes first, so a client that sees the name finds something behind it; if that
    // fails, the name is not claimed.
    return m_connection.registerObject(u"/org/freedesktop/Notifications"_s, this, QDBusConnection::ExportAllSlots)
        && m_connection.registerService(u"org.freedesktop.Notifications"_s);
}

void FakeNotificationServer::invokeAction(uint id, const QString &action)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        u"/org/freedesktop/Notifications"_s, u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    signal << id << action;
    m_connection.send(signal);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {u"actions"_s, u"body"_s};
}

uint FakeNotificationServer::Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
    const QStringList &, const QVariantMap &hints, int)
{
    summaries.append(summary);
    bodies.append(body);
    lastHints = hints;
    // Ids follow the number of calls: 41 for the first, 42 for the second.
    return static_cast<uint>(summaries.size()) + 40;
}

} // namespace quorvane
