#pragma once

#include "app-shell/notifications/desktop-notification-center.h"

#include "web-api/models/quorvane-push-notification-environment.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QTextStream;

namespace quorvane {

class UserDefaults;

/// The session model's side of push registration: sends the device token for the signed-in account.
class PushDeviceTokenRegistrar {
public:
    virtual ~PushDeviceTokenRegistrar() = default;
    /// Does nothing unless a user is signed in; failures are handled inside.
    virtual void registerPushDeviceToken(const QString &token, QuorvanePushNotificationEnvironment environment) = 0;
};

/// The platform's push service: registration answers through `didRegisterForRemoteNotifications` or
/// `didFailToRegisterForRemoteNotifications` later.
class RemoteNotificationService {
public:
    virtual ~RemoteNotificationService() = default;
    virtual void registerForRemoteNotifications() = 0;
};

/// The push service of a desktop without one: every registration fails on a later turn.
class UnavailableRemoteNotificationService final : public QObject, public RemoteNotificationService {
    Q_OBJECT
public:
    explicit UnavailableRemoteNotificationService(
        std::function<void(const QString &description)> onFailure, QObject *parent = nullptr);
    void registerForRemoteNotifications() override;

    [[nodiscard]] static QString failureDescription();

private:
    std::function<void(const QString &)> m_onFailure;
};

/// The app's remote-notification endpoint: asks for notification permission after a sign-in, registers with the
/// push service when it is granted, keeps the device token and hands it to the session model, shows notifications
/// that name the social screen while the app is in front, and opens the popup's Social page when the user
/// responds to one.
class PushNotificationRegistration final : public DesktopNotificationCenterDelegate {
public:
    static constexpr char16_t screenKey[] = u"screen";
    static constexpr char16_t socialScreen[] = u"social";

    /// `output` receives the one-line reports of failures; `openSocial` opens the popup on its Social page.
    PushNotificationRegistration(UserDefaults &defaults, PushDeviceTokenRegistrar &registrar,
        RemoteNotificationService &remoteNotifications, std::function<void()> openSocial, QTextStream &output);

    /// Lower-case hexadecimal, two digits a byte, in byte order.
    [[nodiscard]] static QString deviceTokenText(const QByteArray &token);
    /// Writes the token's text under "quorvane.macos.push-token.v1" and returns it.
    static QString storePushDeviceToken(const QByteArray &token, UserDefaults &defaults);
    /// True when the user info's "screen" is the string "social".
    [[nodiscard]] static bool isSocialScreenNotification(const QVariantMap &userInfo);

    void didRegisterForRemoteNotifications(const QByteArray &token);
    void didFailToRegisterForRemoteNotifications(const QString &description);
    /// The completion of the permission request that follows a sign-in.
    void handleAuthorizationResult(bool granted, const std::optional<QString> &error);

    [[nodiscard]] NotificationPresentationOptions willPresentNotification(const QVariantMap &userInfo) override;
    void didReceiveNotificationResponse(const QVariantMap &userInfo, std::function<void()> completion) override;

private:
    UserDefaults &m_defaults;
    PushDeviceTokenRegistrar &m_registrar;
    RemoteNotificationService &m_remoteNotifications;
    std::function<void()> m_openSocial;
    QTextStream &m_output;
};

} // namespace quorvane
