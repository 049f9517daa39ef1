#include "status-tray-availability.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/status-item/tray-status-item.h"

#include "event-monitors/display-session.h"
#include "foundation/logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString watcherPath = u"/StatusNotifierWatcher"_s;
const QString watcherInterface = u"org.kde.StatusNotifierWatcher"_s;
constexpr int hostQueryTimeoutMilliseconds = 1000;

} // namespace

StatusTrayAvailability::StatusTrayAvailability(QObject *parent)
    : QObject(parent)
    , m_watcher(new QDBusServiceWatcher(
          watcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &newOwner) {
            if (newOwner.isEmpty())
                setHostRegistered(false);
            else
                askWatcher();
        });
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(
        watcherService, watcherPath, watcherInterface, u"StatusNotifierHostRegistered"_s, this, SLOT(askWatcher()));
    bus.connect(
        watcherService, watcherPath, watcherInterface, u"StatusNotifierHostUnregistered"_s, this, SLOT(askWatcher()));
    // Asked once while waiting, so that the status item starts where it will stay; later changes come as signals.
    m_isHostRegistered = isHostRegisteredNow();
    m_kind = kindFor(m_isHostRegistered);
}

bool StatusTrayAvailability::isHostRegisteredNow()
{
    QDBusMessage get
        = QDBusMessage::createMethodCall(watcherService, watcherPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << watcherInterface << u"IsStatusNotifierHostRegistered"_s;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, hostQueryTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool StatusTrayAvailability::hasX11Tray()
{
    // Qt's tray icon decides once, at its first look, whether it goes over the session bus: asked before a host is
    // there (a Wayland desktop whose tray comes later), it would never go there. So under Wayland only the bus is
    // asked, and the X11 tray counts only on an X11 desktop.
    return QGuiApplication::platformName() == u"xcb"_s && !DisplaySession::isWayland() && TrayStatusItem::isAvailable();
}

void StatusTrayAvailability::askWatcher()
{
    QDBusMessage get
        = QDBusMessage::createMethodCall(watcherService, watcherPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << watcherInterface << u"IsStatusNotifierHostRegistered"_s;
    auto *pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // No watcher on the bus means no host either.
        setHostRegistered(!reply.isError() && reply.value().variant().toBool());
    });
}

void StatusTrayAvailability::setHostRegistered(bool isRegistered)
{
    m_isHostRegistered = isRegistered;
    setKind(kindFor(isRegistered));
}

StatusTrayKind StatusTrayAvailability::kindFor(bool isHostRegistered)
{
    if (isHostRegistered)
        return StatusTrayKind::StatusNotifierHost;
    return hasX11Tray() ? StatusTrayKind::X11Tray : StatusTrayKind::None;
}

void StatusTrayAvailability::setKind(StatusTrayKind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    logInfo(lcAppShell(), "status_tray_changed",
        {{"available", kind != StatusTrayKind::None}, {"host", kind == StatusTrayKind::StatusNotifierHost}});
    Q_EMIT availabilityChanged();
}

} // namespace quorvane
