#include "tray-status-item.h"

#include "app-shell/status-item/menu-bar-status-item-look.h"

#include "event-monitors/display-session.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace quorvane {

TrayStatusItem::TrayStatusItem(QObject *parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trays that do not tell where the icon is still leave the pointer on it; under a Wayland compositor,
        // though, the pointer an X11 client reads stays where it last left an X11 window, far from the shell's panel.
        if (!DisplaySession::isWayland())
            m_activationPoint = QPointF(QCursor::pos());
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Unknown) && m_activationHandler)
            m_activationHandler();
    });
}

TrayStatusItem::~TrayStatusItem()
{
    m_icon->setContextMenu(nullptr);
}

void TrayStatusItem::setMenu(const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler)
{
    if (!m_menu)
        m_menu = std::make_unique<QMenu>();
    StatusItemMenu::fill(*m_menu, entries, std::move(handler));
    m_icon->setContextMenu(m_menu.get());
}

bool TrayStatusItem::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayStatusItem::setActivationHandler(std::function<void()> handler)
{
    m_activationHandler = std::move(handler);
}

void TrayStatusItem::setVisible(bool visible)
{
    m_icon->setVisible(visible);
}

void TrayStatusItem::setLogo(const QImage &logo, double opacity, const QString &symbolicIconName)
{
    // By name, the tray looks the icon up itself and draws it in its panel's colour, light or dark; a bitmap is
    // shown as it is, and a black logo disappears on a dark panel.
    if (!symbolicIconName.isEmpty() && QIcon::hasThemeIcon(symbolicIconName)) {
        m_icon->setIcon(QIcon::fromTheme(symbolicIconName));
        return;
    }
    if (logo.isNull()) {
        m_icon->setIcon(QIcon());
        return;
    }
    QImage faded(logo.size(), QImage::Format_ARGB32_Premultiplied);
    faded.setDevicePixelRatio(logo.devicePixelRatio());
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(opacity);
        painter.drawImage(QPointF(0, 0), logo);
    }
    QIcon icon(QPixmap::fromImage(faded));
    // A mask icon is recoloured by trays that follow the panel's colours, as a monochrome menu-bar logo should be.
    icon.setIsMask(true);
    m_icon->setIcon(icon);
}

void TrayStatusItem::setAccessibilityLabel(const QString &label)
{
    m_label = label;
    updateToolTip();
}

void TrayStatusItem::setTitle(const QString &title)
{
    m_title = title;
    updateToolTip();
}

void TrayStatusItem::updateToolTip()
{
    m_icon->setToolTip(MenuBarStatusItemLook::toolTip(m_label, m_title));
}

std::optional<QRectF> TrayStatusItem::screenGeometry() const
{
    const QRect geometry = m_icon->geometry();
    if (geometry.isEmpty())
        return std::nullopt;
    return QRectF(geometry);
}

} // namespace quorvane
