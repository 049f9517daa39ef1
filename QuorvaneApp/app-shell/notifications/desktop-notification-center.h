#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quorvane {

/// Ways a notification may show while the application is in front.
enum class NotificationPresentationOption { Banner = 0x1, Sound = 0x2 };
Q_DECLARE_FLAGS(NotificationPresentationOptions, NotificationPresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationPresentationOptions)

/// A button of a notification: the key its response carries and the label the desktop shows.
struct DesktopNotificationAction {
    QString key;
    QString label;
};

/// A notification the app shows. `userInfo` stays with the app; only the title, body and action labels go to the
/// desktop. A click on the notification itself always opens the app.
struct DesktopNotification {
    QString title;
    QString body;
    QVariantMap userInfo;
    QList<DesktopNotificationAction> actions {};
};

/// The decisions the notification centre asks of the app.
class DesktopNotificationCenterDelegate {
public:
    virtual ~DesktopNotificationCenterDelegate() = default;
    /// Asked while the application is in front; no options keeps the notification from showing.
    [[nodiscard]] virtual NotificationPresentationOptions willPresentNotification(const QVariantMap &userInfo) = 0;
    /// The user responded to a notification (clicked it or one of its actions); `completion` must run once.
    virtual void didReceiveNotificationResponse(const QVariantMap &userInfo, std::function<void()> completion) = 0;
};

/// The user-notification centre on the freedesktop notification service (org.freedesktop.Notifications over the
/// session bus). Permission is granted when the service answers; the user silences apps in the desktop's own
/// settings.
class DesktopNotificationCenter final : public QObject {
    Q_OBJECT
public:
    /// Given an error text when the service cannot be reached.
    using AuthorizationCompletion = std::function<void(bool granted, std::optional<QString> error)>;

    explicit DesktopNotificationCenter(QDBusConnection connection, QObject *parent = nullptr);
    ~DesktopNotificationCenter() override;

    void setDelegate(DesktopNotificationCenterDelegate *delegate);
    /// Answers asynchronously, on the main thread, once the service has answered or failed.
    void requestAuthorization(AuthorizationCompletion completion);
    /// Shows the notification unless the app is in front and the delegate declines it.
    void post(const DesktopNotification &notification);
    /// Whether the application is in front; replaceable because only the window system knows.
    void setApplicationIsActive(std::function<bool()> isActive);

Q_SIGNALS:
    /// The service accepted a notification under this id.
    void notificationShown(uint id);
    /// The user responded to one of the app's notifications: "default" for a click on it, else the action's key.
    void notificationResponded(const QVariantMap &userInfo, const QString &actionKey);

private Q_SLOTS:
    void handleActionInvoked(uint id, const QString &actionKey);
    void handleNotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_connection;
    DesktopNotificationCenterDelegate *m_delegate = nullptr;
    std::function<bool()> m_isApplicationActive;
    QHash<uint, QVariantMap> m_shown;
};

} // namespace quorvane
