#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace quorvane {

/// A desktop notification server on its own connection to a bus: it records what it is asked to show.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotificationServer(QDBusConnection connection);

    /// Owns the service name; false when the bus refuses it (another server owns it).
    [[nodiscard]] bool start();
    /// Sends "ActionInvoked" as the server does when the user clicks an action.
    void invokeAction(uint id, const QString &action);

    QStringList summaries;
    QStringList bodies;
    QVariantMap lastHints;

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);

private:
    QDBusConnection m_connection;
};

} // namespace quorvane
