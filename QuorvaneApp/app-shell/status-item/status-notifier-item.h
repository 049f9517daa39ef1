#pragma once

#include "app-shell/status-item/status-item-dbus-menu.h"
#include "app-shell/status-item/status-item-surface.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>

#include <memory>

class QDBusServiceWatcher;
class QMenu;

namespace quorvane {

/// One image of a status notifier item's icon: ARGB32 pixels, each in network byte order, row after row.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;

struct StatusNotifierToolTip {
    QString iconName;
    StatusNotifierPixmaps pixmaps;
    QString title;
    QString description;
};

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip);

class StatusNotifierItem;

namespace detail {

/// The item as the tray's host sees it on the bus. Only the item changes it.
class StatusNotifierItemObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT FINAL)
    Q_PROPERTY(QString Id READ id CONSTANT FINAL)
    Q_PROPERTY(QString Title READ title CONSTANT FINAL)
    Q_PROPERTY(QString Status READ status FINAL)
    Q_PROPERTY(int WindowId READ windowId CONSTANT FINAL)
    Q_PROPERTY(QString IconName READ iconName FINAL)
    Q_PROPERTY(quorvane::StatusNotifierPixmaps IconPixmap READ iconPixmap FINAL)
    Q_PROPERTY(QString IconThemePath READ iconThemePath CONSTANT FINAL)
    Q_PROPERTY(QString OverlayIconName READ emptyName CONSTANT FINAL)
    Q_PROPERTY(quorvane::StatusNotifierPixmaps OverlayIconPixmap READ noPixmaps CONSTANT FINAL)
    Q_PROPERTY(QString AttentionIconName READ emptyName CONSTANT FINAL)
    Q_PROPERTY(quorvane::StatusNotifierPixmaps AttentionIconPixmap READ noPixmaps CONSTANT FINAL)
    Q_PROPERTY(QString AttentionMovieName READ emptyName CONSTANT FINAL)
    Q_PROPERTY(quorvane::StatusNotifierToolTip ToolTip READ toolTip FINAL)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT FINAL)
    Q_PROPERTY(QDBusObjectPath Menu READ menu CONSTANT FINAL)
public:
    explicit StatusNotifierItemObject(StatusNotifierItem &item);

    [[nodiscard]] QString category() const;
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString status() const;
    [[nodiscard]] int windowId() const { return 0; }
    [[nodiscard]] QString iconName() const;
    [[nodiscard]] StatusNotifierPixmaps iconPixmap() const;
    [[nodiscard]] QString iconThemePath() const { return {}; }
    [[nodiscard]] QString emptyName() const { return {}; }
    [[nodiscard]] StatusNotifierPixmaps noPixmaps() const { return {}; }
    [[nodiscard]] StatusNotifierToolTip toolTip() const;
    [[nodiscard]] bool itemIsMenu() const { return false; }
    [[nodiscard]] QDBusObjectPath menu() const;

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);
    void NewMenu();

private:
    StatusNotifierItem &m_item;
};

} // namespace detail

/// The status item as a status notifier item of its own on the session bus, for desktops whose tray hosts them
/// (Plasma, GNOME with the AppIndicator extension): unlike Qt's tray icon it hears where the tray was clicked, so
/// that the popup opens at the icon. It registers with the status notifier watcher, again whenever a watcher
/// appears, and serves its menu over the dbusmenu interface, which the tray draws itself.
class StatusNotifierItem final : public QObject, public StatusItemSurface {
    Q_OBJECT
public:
    static constexpr char16_t itemPath[] = u"/StatusNotifierItem";
    static constexpr char16_t menuPath[] = u"/MenuBar";

    /// On a connection of its own to the bus at `busAddress` (the session bus when empty), which the item's name
    /// and objects leave with it.
    explicit StatusNotifierItem(const QString &busAddress = {}, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    /// The name the item owns on the bus and registers with the watcher.
    [[nodiscard]] QString serviceName() const { return m_serviceName; }

    void setActivationHandler(std::function<void()> handler) override;
    void setMenu(const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler) override;
    void setVisible(bool visible) override;
    void setLogo(const QImage &logo, double opacity, const QString &symbolicIconName) override;
    void setAccessibilityLabel(const QString &label) override;
    void setTitle(const QString &title) override;
    void setLength(double) override { }
    void setHighlighted(bool) override { }
    [[nodiscard]] std::optional<QRectF> screenGeometry() const override { return std::nullopt; }
    [[nodiscard]] std::optional<QPointF> activationPoint() const override { return m_activationPoint; }

private:
    friend class detail::StatusNotifierItemObject;

    void registerWithWatcher();
    void activate(int x, int y);
    void showContextMenu(int x, int y);
    void updateToolTip();

    /// Tells this process's items apart: one may still be leaving the bus while the next arrives.
    int m_instanceNumber;
    QDBusConnection m_connection;
    QString m_serviceName;
    detail::StatusNotifierItemObject *m_object;
    StatusItemDBusMenu *m_dbusMenu;
    QDBusServiceWatcher *m_watcherWatcher;
    std::unique_ptr<QMenu> m_contextMenu;
    std::function<void()> m_activationHandler;
    std::optional<QPointF> m_activationPoint;
    bool m_isVisible = false;
    QString m_iconName;
    StatusNotifierPixmaps m_iconPixmaps;
    QString m_label;
    QString m_title;
};

} // namespace quorvane

Q_DECLARE_METATYPE(quorvane::StatusNotifierPixmap)
Q_DECLARE_METATYPE(quorvane::StatusNotifierToolTip)
