/*
 * Sends notifications to the desktop's service over D-Bus and routes the user's responses back to
 * the app. Each call is asynchronous: the reply to a post brings the id the service chose, and the
 * user info is stored under that id. Action signals are matched against these ids, and an entry
 * goes when its notification is answered or closed. The delegate decides what may show while the
 * app is in front and is told of responses.
 */
#include "desktop-notification-center.h"

#include "app-shell/app-shell-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
const QString interface = u"org.freedesktop.Notifications"_s;
// In the notification protocol, -1 leaves the time on screen to the service.
constexpr int defaultTimeout = -1;

// The protocol wants a flat list of alternating keys and labels, with "default" as the key for a
// click on the notification itself. One action "restart" therefore gives four entries: default,
// Open, restart and its label.
QStringList actionList(const DesktopNotification &notification)
{
    QStringList actions {u"default"_s, u"Open"_s};
    for (const DesktopNotificationAction &action : notification.actions)
        actions << action.key << action.label;
    return actions;
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(QDBusConnection connection, QObject *parent)
    : QObject(parent)
    , m_connection(std::move(connection))
    , m_isApplicationActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; })
{
    if (!m_connection.isConnected())
        return;
    // D-Bus signals can only be connected by slot signature.
    m_connection.connect(service, path, interface, u"ActionInvoked"_s, this, SLOT(handleActionInvoked(uint, QString)));
    m_connection.connect(
        service, path, interface, u"NotificationClosed"_s, this, SLOT(handleNotificationClosed(uint, uint)));
}

DesktopNotificationCenter::~DesktopNotificationCenter()
{
    if (!m_connection.isConnected())
        return;
    m_connection.disconnect(
        service, path, interface, u"ActionInvoked"_s, this, SLOT(handleActionInvoked(uint, QString)));
    m_connection.disconnect(
        service, path, interface, u"NotificationClosed"_s, this, SLOT(handleNotificationClosed(uint, uint)));
}

void DesktopNotificationCenter::setDelegate(DesktopNotificationCenterDelegate *delegate)
{
    m_delegate = delegate;
}

void DesktopNotificationCenter::setApplicationIsActive(std::function<bool()> isActive)
{
    m_isApplicationActive = std::move(isActive);
}

void DesktopNotificationCenter::requestAuthorization(AuthorizationCompletion completion)
{
    assertMainThread();
    if (!m_connection.isConnected()) {
        // Queued so that the completion runs after this method has returned, as it does when the
        // service is asked.
        QMetaObject::invokeMethod(
            this, [completion] { completion(false, u"No desktop session bus is available."_s); }, Qt::QueuedConnection);
        return;
    }
    // This call shows nothing to the user. Only whether it is answered matters; the returned
    // capabilities are not looked at.
    const QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"GetCapabilities"_s);
    // Owned by this object, so a reply still pending at destruction does not run its callback.
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [completion](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QStringList> reply = *finished;
        if (reply.isError()) {
            completion(false, reply.error().message());
            return;
        }
        completion(true, std::nullopt);
    });
}

void DesktopNotificationCenter::post(const DesktopNotification &notification)
{
    assertMainThread();
    // Without a delegate the options are empty, so nothing shows while the app is in front.
    if (m_isApplicationActive && m_isApplicationActive()) {
        const NotificationPresentationOptions options = m_delegate
            ? m_delegate->willPresentNotification(notification.userInfo)
            : NotificationPresentationOptions {};
        // Only the Banner flag counts; Sound alone does not let the notification through.
        if (!options.testFlag(NotificationPresentationOption::Banner))
            return;
    }
    if (!m_connection.isConnected()) {
        logWarning(lcAppShell(), "notification_not_shown", {{"reason", "no_session_bus"}});
        return;
    }
    QVariantMap hints;
    hints.insert(u"desktop-entry"_s, u"quorvane"_s);
    hints.insert(u"sound-name"_s, u"message-new-instant"_s);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, u"Notify"_s);
    // The order and types of the arguments must match the service's Notify signature. The unsigned
    // zero asks for a new notification instead of replacing an earlier one.
    call << u"Quorvane"_s << uint(0) << QString() << notification.title << notification.body << actionList(notification)
         << hints << defaultTimeout;
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    // Copied for the callback, because the caller's notification may be gone when the reply comes.
    const QVariantMap userInfo = notification.userInfo;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, userInfo](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            logWarning(lcAppShell(), "notification_not_shown", {{"reason", reply.error().name()}});
            return;
        }
        // The id exists only from this reply on, so the entry cannot be stored any earlier.
        m_shown.insert(reply.value(), userInfo);
        Q_EMIT notificationShown(reply.value());
    });
}

void DesktopNotificationCenter::handleActionInvoked(uint id, const QString &actionKey)
{
    // Other applications' notifications arrive on the same signal; only our own ids count.
    const auto found = m_shown.constFind(id);
    if (found == m_shown.constEnd())
        return;
    // Copied before the erase, which invalidates the iterator. With the entry gone, a second
    // action on the same notification is ignored.
    const QVariantMap userInfo = found.value();
    m_shown.erase(found);
    logInfo(lcAppShell(), "notification_response", {{"action", actionKey}});
    Q_EMIT notificationResponded(userInfo, actionKey);
    if (m_delegate)
        m_delegate->didReceiveNotificationResponse(userInfo, [] {});
}

void DesktopNotificationCenter::handleNotificationClosed(uint id, uint)
{
    // Ids of other applications, or of notifications already answered, are not in the table, and
    // removing them changes nothing.
    m_shown.remove(id);
}

} // namespace quorvane
