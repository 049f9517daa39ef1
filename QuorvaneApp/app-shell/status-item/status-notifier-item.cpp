/*
 * Puts the status item on D-Bus for the desktop's tray. The setters store the icon, label, title
 * and visibility and emit a change signal, and the exported object answers the tray's property
 * reads from that stored state. Clicks travel the other way, from the object's slots to the item
 * and on to the stored handler. Construction registers the types, exports the objects, takes the
 * service name and only then announces the item to the watcher; destruction gives these up in
 * reverse.
 */
#include "status-notifier-item.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/status-item/menu-bar-status-item-look.h"

#include "foundation/logging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

const QString itemWatcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString itemWatcherPath = u"/StatusNotifierWatcher"_s;
// The exported classes mark nothing as Q_SCRIPTABLE, so the "All" flags are needed for their
// members to appear on the bus.
constexpr auto exportedParts
    = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties;

// Converting to plain ARGB32 also undoes premultiplied alpha, which the tray does not expect. The
// result is packed at four bytes a pixel: a 22 by 22 image takes 1936 bytes.
StatusNotifierPixmap pixmapOf(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierPixmap pixmap {.width = argb.width(), .height = argb.height(), .pixels = {}};
    pixmap.pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto *out = reinterpret_cast<uchar *>(pixmap.pixels.data());
    // Writing big-endian makes the bytes the same on every host: the pixel 0x80FF0000 goes out as
    // 80 FF 00 00, alpha first.
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, out += 4)
            qToBigEndian(line[x], out);
    }
    return pixmap;
}

// Numbers start at 1 and are not used again within the process, so the connection and service
// names made from them do not collide.
int nextInstanceNumber()
{
    static int count = 0;
    return ++count;
}

} // namespace

// The wire form is (iiay), in the order width, height, pixels; the reader below has to take them
// in the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

// The wire form is (sa(iiay)ss): the icon's name, its images, the title, the description.
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

namespace detail {

// As a child of the item it is deleted along with it, and it keeps no state of its own: the
// changing properties are read through the reference.
StatusNotifierItemObject::StatusNotifierItemObject(StatusNotifierItem &item)
    : QObject(&item)
    , m_item(item)
{
}

QString StatusNotifierItemObject::category() const
{
    return u"ApplicationStatus"_s;
}

QString StatusNotifierItemObject::id() const
{
    return u"quorvane"_s;
}

QString StatusNotifierItemObject::title() const
{
    return u"Quorvane"_s;
}

QString StatusNotifierItemObject::status() const
{
    // A tray may hide a passive item. The item starts out passive, until the first
    // setVisible(true).
    return m_item.m_isVisible ? u"Active"_s : u"Passive"_s;
}

QString StatusNotifierItemObject::iconName() const
{
    return m_item.m_iconName;
}

StatusNotifierPixmaps StatusNotifierItemObject::iconPixmap() const
{
    return m_item.m_iconPixmaps;
}

StatusNotifierToolTip StatusNotifierItemObject::toolTip() const
{
    // Both the label and the countdown go into the tooltip's title, so a change of either has to
    // be followed by NewToolTip.
    return {.iconName = m_item.m_iconName,
        .pixmaps = m_item.m_iconPixmaps,
        .title = MenuBarStatusItemLook::toolTip(m_item.m_label, m_item.m_title),
        .description = {}};
}

QDBusObjectPath StatusNotifierItemObject::menu() const
{
    // The same constant is used to export the menu, so the path the tray is told is the one where
    // it finds it.
    return QDBusObjectPath(QString::fromUtf16(StatusNotifierItem::menuPath));
}

void StatusNotifierItemObject::Activate(int x, int y)
{
    m_item.activate(x, y);
}

// Does nothing, but the slot has to exist: a host that calls it would otherwise get an
// unknown-method error.
void StatusNotifierItemObject::SecondaryActivate(int, int)
{
}

void StatusNotifierItemObject::ContextMenu(int x, int y)
{
    m_item.showContextMenu(x, y);
}

void StatusNotifierItemObject::Scroll(int, const QString &)
{
}

} // namespace detail

// The instance number is declared first because both names below are built from it. Qt hands back
// an existing connection when a name is reused, so the number is what gives each item its own. In
// process 4321 the first item is named org.kde.StatusNotifierItem-4321-1.
StatusNotifierItem::StatusNotifierItem(const QString &busAddress, QObject *parent)
    : QObject(parent)
    , m_instanceNumber(nextInstanceNumber())
    , m_connection(busAddress.isEmpty()
              ? QDBusConnection::connectToBus(
                  QDBusConnection::SessionBus, u"quorvane-status-notifier-%1"_s.arg(m_instanceNumber))
              : QDBusConnection::connectToBus(busAddress, u"quorvane-status-notifier-%1"_s.arg(m_instanceNumber)))
    , m_serviceName(u"org.kde.StatusNotifierItem-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(m_instanceNumber))
    , m_object(new detail::StatusNotifierItemObject(*this))
    , m_dbusMenu(new StatusItemDBusMenu(this))
    , m_watcherWatcher(
          new QDBusServiceWatcher(itemWatcherService, m_connection, QDBusServiceWatcher::WatchForRegistration, this))
{
    qDBusRegisterMetaType<StatusNotifierPixmap>();
    qDBusRegisterMetaType<StatusNotifierPixmaps>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
    // The name is taken last, so that whoever sees it appear finds both objects in place. The
    // chain stops at the first failure, which is logged, and construction goes on.
    const bool isExported = m_connection.registerObject(QString::fromUtf16(itemPath), m_object, exportedParts)
        && m_connection.registerObject(QString::fromUtf16(menuPath), m_dbusMenu, exportedParts)
        && m_connection.registerService(m_serviceName);
    if (!isExported) {
        logWarning(lcAppShell(), "status_notifier_export_failed",
            {{"connected", m_connection.isConnected()}, {"reason", m_connection.lastError().name()}});
    }
    // A watcher that starts again (the panel restarted, the extension turned off and on) knows no items.
    connect(m_watcherWatcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifierItem::registerWithWatcher);
    // The signal above tells only of watchers that appear later; one that is already running has
    // to be told here.
    registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem()
{
    // The name goes first, so that trays drop the item before its objects disappear. Qt keeps a
    // named connection open until it is told to disconnect, hence the last line.
    m_connection.unregisterService(m_serviceName);
    m_connection.unregisterObject(QString::fromUtf16(menuPath));
    m_connection.unregisterObject(QString::fromUtf16(itemPath));
    QDBusConnection::disconnectFromBus(m_connection.name());
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        itemWatcherService, itemWatcherPath, itemWatcherService, u"RegisterStatusNotifierItem"_s);
    // Only the service name is sent, so the host looks for the item at the customary path, which
    // itemPath has to match.
    call << m_serviceName;
    // The call is asynchronous, so a slow or absent panel does not hold up the application.
    // Without a watcher it ends in an error that is logged, and the next watcher to appear
    // triggers a new try.
    auto *pending = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *answer) {
        // Deletion has to wait for the event loop, as the watcher is still emitting this signal
        // and its reply is read below.
        answer->deleteLater();
        const QDBusPendingReply<> reply = *answer;
        if (reply.isError())
            logWarning(lcAppShell(), "status_notifier_registration_failed", {{"reason", reply.error().name()}});
        else
            logInfo(lcAppShell(), "status_notifier_registered", {});
    });
}

void StatusNotifierItem::activate(int x, int y)
{
    // The tray tells where it was clicked, in the desktop's coordinates: an X11 client (Xwayland too) can place its
    // window there, a native Wayland one cannot. Hosts that do not know send (0, 0).
    const bool isKnown = (x != 0 || y != 0) && !QGuiApplication::platformName().startsWith(u"wayland"_s);
    // Set before the handler runs, which may ask for the point to place the popup. On X11 a click
    // at (1900, 12) is kept; (0, 0), or any click on native Wayland, clears the point, so that an
    // earlier one is not used by mistake.
    m_activationPoint = isKnown ? std::optional<QPointF>(QPointF(x, y)) : std::nullopt;
    if (m_activationHandler)
        m_activationHandler();
}

void StatusNotifierItem::showContextMenu(int x, int y)
{
    // Trays that draw the menu themselves read it over dbusmenu; this is for the ones that ask the item instead.
    if (m_contextMenu)
        m_contextMenu->popup(QPoint(x, y));
}

void StatusNotifierItem::setActivationHandler(std::function<void()> handler)
{
    m_activationHandler = std::move(handler);
}

void StatusNotifierItem::setMenu(
    const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler)
{
    // The handler is copied here and moved only into the last use below; moving it first would
    // leave the other menu with an empty one.
    m_dbusMenu->setEntries(entries, handler);
    // Made on the first call and refilled on later ones. QMenu is a widget, so this needs a
    // QApplication and its GUI thread.
    if (!m_contextMenu)
        m_contextMenu = std::make_unique<QMenu>();
    StatusItemMenu::fill(*m_contextMenu, entries, std::move(handler));
}

void StatusNotifierItem::setVisible(bool visible)
{
    if (m_isVisible == visible)
        return;
    // Stored before the signal, because status() works out the text from this field.
    m_isVisible = visible;
    Q_EMIT m_object->NewStatus(m_object->status());
}

void StatusNotifierItem::setLogo(const QImage &logo, double opacity, const QString &symbolicIconName)
{
    // Both are cleared first, so that a null logo leaves the item without an icon rather than with
    // the previous one.
    m_iconPixmaps.clear();
    m_iconName.clear();
    if (!logo.isNull()) {
        // A new QImage holds undefined pixels, hence the transparent fill before painting. At
        // opacity 0.5 an opaque black pixel comes out with about half its alpha.
        QImage faded(logo.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        {
            // The inner block ends the painter before pixmapOf reads the image.
            QPainter painter(&faded);
            painter.setOpacity(opacity);
            painter.drawImage(QPointF(0, 0), logo);
        }
        m_iconPixmaps.append(pixmapOf(faded));
        // By name the tray draws the icon in its panel's own colour; the pixels serve a tray that finds no icon by
        // that name.
        if (MenuBarStatusItemLook::isSymbolicIconInstalled(symbolicIconName))
            m_iconName = symbolicIconName;
    }
    // The tooltip carries the icon as well, so the tray has to read both again.
    Q_EMIT m_object->NewIcon();
    Q_EMIT m_object->NewToolTip();
}

void StatusNotifierItem::setAccessibilityLabel(const QString &label)
{
    // Setting the same text again sends nothing over the bus.
    if (m_label == label)
        return;
    m_label = label;
    updateToolTip();
}

void StatusNotifierItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    updateToolTip();
}

void StatusNotifierItem::updateToolTip()
{
    // The signal carries no text: the tray answers it by reading the ToolTip property, so the new
    // label or title must already be stored.
    Q_EMIT m_object->NewToolTip();
}

} // namespace quorvane
