#pragma once

#include "app-shell/status-item/status-item-menu.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quorvane {

/// One entry of a dbusmenu layout and, nested, the entries it holds.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

/// One entry's properties, as a group query answers them.
struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

/// What the tray reports of the user's handling of an entry ("clicked", "hovered", "opened", "closed").
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event);

/// The status item's menu on the bus as com.canonical.dbusmenu, which trays that host status notifier items read
/// and draw in their own panel's style. Entry ids are 1 onwards in the menu's order (separators included); the root
/// is 0. The object is exported as it stands, so its D-Bus members carry the interface's own names.
class StatusItemDBusMenu final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT FINAL)
    Q_PROPERTY(QString TextDirection READ textDirection CONSTANT FINAL)
    Q_PROPERTY(QString Status READ status CONSTANT FINAL)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath CONSTANT FINAL)
public:
    explicit StatusItemDBusMenu(QObject *parent = nullptr);

    /// Registers the D-Bus types the menu sends; before the first export.
    static void registerTypes();

    /// Replaces the menu; the tray hears of it and reads it anew. `handler` runs with a chosen entry's command.
    void setEntries(const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler);

    [[nodiscard]] uint version() const { return 3; }
    [[nodiscard]] QString textDirection() const;
    [[nodiscard]] QString status() const;
    [[nodiscard]] QStringList iconThemePath() const { return {}; }

    /// A shortcut as dbusmenu writes it: one list of key names per chord, modifiers first ("Control", ",").
    [[nodiscard]] static QList<QStringList> shortcutKeys(const QKeySequence &sequence);

public Q_SLOTS:
    uint GetLayout(
        int parentId, int recursionDepth, const QStringList &propertyNames, quorvane::DBusMenuLayoutItem &layout);
    quorvane::DBusMenuItemPropertiesList GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames);
    QDBusVariant GetProperty(int id, const QString &name);
    void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    QList<int> EventGroup(const quorvane::DBusMenuEventList &events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    [[nodiscard]] QVariantMap entryProperties(int id, const QStringList &names) const;
    [[nodiscard]] bool hasEntry(int id) const;

    /// Separators take entries of their own: the list the tray sees, in order, each with its command (none for a
    /// separator).
    QList<std::optional<StatusItemMenuEntry>> m_items;
    std::function<void(StatusItemCommand)> m_handler;
    uint m_revision = 1;
};

} // namespace quorvane

Q_DECLARE_METATYPE(quorvane::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(quorvane::DBusMenuItemProperties)
Q_DECLARE_METATYPE(quorvane::DBusMenuEvent)
