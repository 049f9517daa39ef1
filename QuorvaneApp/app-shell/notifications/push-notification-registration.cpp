/*
 * Links permission, push registration and the response to social notifications. A granted
 * permission leads to registration with the push service, whose answer comes back later as a token
 * or a failure. A token is stored as hexadecimal text and passed to the registrar, while failures
 * are written to the output stream. The object holds references to its collaborators, which must
 * outlive it.
 */
#include "push-notification-registration.h"

#include "account/push-token-defaults.h"
#include "app-shell/app-shell-logging.h"

#include "defaults/user-defaults.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace quorvane {

UnavailableRemoteNotificationService::UnavailableRemoteNotificationService(
    std::function<void(const QString &)> onFailure, QObject *parent)
    : QObject(parent)
    , m_onFailure(std::move(onFailure))
{
}

QString UnavailableRemoteNotificationService::failureDescription()
{
    return u"Remote notifications are not available on this system."_s;
}

void UnavailableRemoteNotificationService::registerForRemoteNotifications()
{
    // The failure is queued so the caller has returned before it arrives, as with a service that
    // answers later. With this object as context, the call is dropped if the object is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_onFailure)
                m_onFailure(failureDescription());
        },
        Qt::QueuedConnection);
}

PushNotificationRegistration::PushNotificationRegistration(UserDefaults &defaults, PushDeviceTokenRegistrar &registrar,
    RemoteNotificationService &remoteNotifications, std::function<void()> openSocial, QTextStream &output)
    : m_defaults(defaults)
    , m_registrar(registrar)
    , m_remoteNotifications(remoteNotifications)
    , m_openSocial(std::move(openSocial))
    , m_output(output)
{
}

QString PushNotificationRegistration::deviceTokenText(const QByteArray &token)
{
    // The bytes 0x0A and 0xFF become "0aff"; leading zeros are kept, so the text is twice as long
    // as the token.
    return QString::fromLatin1(token.toHex());
}

QString PushNotificationRegistration::storePushDeviceToken(const QByteArray &token, UserDefaults &defaults)
{
    const QString text = deviceTokenText(token);
    pushTokenDefaults(defaults).set(pushTokenDefaultsKey.toString(), DefaultsValue::string(text));
    return text;
}

bool PushNotificationRegistration::isSocialScreenNotification(const QVariantMap &userInfo)
{
    const auto screen = userInfo.constFind(QString::fromUtf16(screenKey));
    // The type is checked because toString would also convert other values, such as a byte array
    // holding the same letters.
    if (screen == userInfo.constEnd() || screen->typeId() != QMetaType::QString)
        return false;
    return screen->toString() == QString::fromUtf16(socialScreen);
}

void PushNotificationRegistration::didRegisterForRemoteNotifications(const QByteArray &token)
{
    assertMainThread();
    QString text;
    try {
        text = storePushDeviceToken(token, m_defaults);
    } catch (const Error &error) {
        // The token still reaches the account; only the copy kept for signing out is missing.
        logWarning(lcAppShell(), "push_token_not_saved", {{"code", error.code()}});
        // The throw came before the assignment, so the text is made again from the token.
        text = deviceTokenText(token);
    }
    // Placed after the try block so that it runs whether or not the token could be saved.
    m_registrar.registerPushDeviceToken(text, QuorvanePushNotificationEnvironment::Production);
}

void PushNotificationRegistration::didFailToRegisterForRemoteNotifications(const QString &description)
{
    assertMainThread();
    m_output << u"Push notification registration failed: "_s << description << Qt::endl;
}

void PushNotificationRegistration::handleAuthorizationResult(bool granted, const std::optional<QString> &error)
{
    // An error takes precedence over the granted flag. A refusal without an error ends here
    // silently, with no registration.
    if (error) {
        m_output << u"Push notification authorization failed: "_s << *error << Qt::endl;
        return;
    }
    if (granted)
        m_remoteNotifications.registerForRemoteNotifications();
}

NotificationPresentationOptions PushNotificationRegistration::willPresentNotification(const QVariantMap &userInfo)
{
    assertMainThread();
    // User info without a "screen" entry, such as that of the browser access notification, gets no
    // options and so stays hidden while the app is in front.
    if (isSocialScreenNotification(userInfo))
        return NotificationPresentationOption::Banner | NotificationPresentationOption::Sound;
    return {};
}

void PushNotificationRegistration::didReceiveNotificationResponse(
    const QVariantMap &userInfo, std::function<void()> completion)
{
    assertMainThread();
    if (isSocialScreenNotification(userInfo) && m_openSocial)
        m_openSocial();
    // Runs for other kinds of notification too, since the caller expects its completion whether or
    // not the Social page was opened.
    if (completion)
        completion();
}

} // namespace quorvane
