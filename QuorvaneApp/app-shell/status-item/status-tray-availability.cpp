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

#include <utility>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString watcherPath = u"/StatusNotifierWatcher"_s;
const QString watcherInterface = u"org.kde.StatusNotifierWatcher"_s;
constexpr int hostQueryTimeoutMilliseconds = 1000;

} // namespace

StatusTrayAvailability::StatusTrayAvailability(QObject *parent)
    : StatusTrayAvailability(QDBusConnection::sessionBus(), parent)
{
}

StatusTrayAvailability::StatusTrayAvailability(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_watcher(new QDBusServiceWatcher(watcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &newOwner) {
            if (newOwner.isEmpty())
                setHostRegistered(false);
            else
                askWatcher();
        });
    m_bus.connect(
        watcherService, watcherPath, watcherInterface, u"StatusNotifierHostRegistered"_s, this, SLOT(askWatcher()));
    m_bus.connect(
        watcherService, watcherPath, watcherInterface, u"StatusNotifierHostUnregistered"_s, this, SLOT(askWatcher()));
    // Asked once, so that the status item starts where it will stay; later changes come as signals. The answer
    // comes while the launch goes on, and is waited for only where the status item is made.
    m_firstAnswer = m_bus.asyncCall(hostRegisteredQuery(), hostQueryTimeoutMilliseconds);
    auto *firstAnswer = new QDBusPendingCallWatcher(*m_firstAnswer, this);
    connect(firstAnswer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        settleFirstAnswer();
    });
}

QDBusMessage StatusTrayAvailability::hostRegisteredQuery()
{
    QDBusMessage get
        = QDBusMessage::createMethodCall(watcherService, watcherPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << watcherInterface << u"IsStatusNotifierHostRegistered"_s;
    return get;
}

StatusTrayKind StatusTrayAvailability::kind()
{
    settleFirstAnswer();
    return m_kind;
}

void StatusTrayAvailability::settleFirstAnswer()
{
    if (!m_firstAnswer)
        return;
    const QDBusPendingCall call = *std::exchange(m_firstAnswer, std::nullopt);
    QDBusPendingReply<QDBusVariant> reply = call;
    reply.waitForFinished();
    // The kind it starts with, not a change: no one has seen another yet. No watcher on the bus means no host.
    m_isHostRegistered = !reply.isError() && reply.value().variant().toBool();
    m_kind = kindFor(m_isHostRegistered);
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
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(hostRegisteredQuery()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // No watcher on the bus means no host either.
        setHostRegistered(!reply.isError() && reply.value().variant().toBool());
    });
}

void StatusTrayAvailability::setHostRegistered(bool isRegistered)
{
    // A later answer is newer than the first, which the bus delivered before it: the first is the start it changes.
    settleFirstAnswer();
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
