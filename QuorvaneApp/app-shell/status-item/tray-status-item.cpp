#include "tray-status-item.h"

#include "app-shell/status-item/menu-bar-status-item-look.h"

#include "event-monitors/display-session.h"

#include <QCursor>
#include <QIcon>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace detail {

/// An icon that carries a theme name of our choosing beside its image: Qt's own theme lookup gives a name only to
/// the icons it finds itself, in the themes it searches, while the tray searches its own.
class NamedImageIconEngine final : public QIconEngine {
public:
    NamedImageIconEngine(QString name, QImage image)
        : m_name(std::move(name))
        , m_image(std::move(image))
    {
    }

    QString iconName() override { return m_name; }
    QString key() const override { return u"quorvane-named-image"_s; }
    QIconEngine *clone() const override { return new NamedImageIconEngine(m_name, m_image); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_image.size()}; }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(rect), m_image);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

private:
    QString m_name;
    QImage m_image;
};

} // namespace detail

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
    // By name, the tray looks the icon up itself and draws it in its panel's colour, light or dark; a bitmap alone
    // is shown as it is, and a black logo disappears on a dark panel. The name goes with the bitmap, for a tray
    // that finds no icon by it.
    if (MenuBarStatusItemLook::isSymbolicIconInstalled(symbolicIconName)) {
        m_icon->setIcon(QIcon(new detail::NamedImageIconEngine(symbolicIconName, faded)));
        return;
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
