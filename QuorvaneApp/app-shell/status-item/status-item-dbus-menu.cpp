/*
 * Serves a flat menu over D-Bus: setEntries turns the given entries into a numbered list, the
 * tray's calls are answered from that list, and a click runs the stored handler with the entry's
 * command. The stream operators fix the order of each struct's fields on the wire, so a writer and
 * its reader have to change together. An id is a position in the list plus one, with 0 for the
 * root, so ids mean something only until the next setEntries, which raises the revision and tells
 * the tray to read the layout again.
 */
#include "status-item-dbus-menu.h"

#include <QDBusMetaType>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr int dbusMenuRootId = 0;

/// dbusmenu reads an underscore as the mark of the access key that follows.
QString dbusMenuLabel(const QString &title)
{
    // "a_b" goes out as "a__b", which the tray shows as "a_b"; a single underscore would vanish
    // and underline the b.
    QString label = title;
    return label.replace(u'_', u"__"_s);
}

QString dbusMenuKeyName(Qt::KeyboardModifier modifier)
{
    switch (modifier) {
    case Qt::ControlModifier:
        return u"Control"_s;
    case Qt::AltModifier:
        return u"Alt"_s;
    case Qt::ShiftModifier:
        return u"Shift"_s;
    case Qt::MetaModifier:
        return u"Super"_s;
    default:
        return {};
    }
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    // A D-Bus signature cannot refer to itself, so each child travels inside a variant. The
    // struct's signature stays (ia{sv}av) however deep the entries nest.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem &child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    // An item that is read into twice must not keep the children of the first read.
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // The cast comes back to this operator for the child, one level deeper each time, until an
        // item has an empty array.
        item.children.append(qdbus_cast<DBusMenuLayoutItem>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

StatusItemDBusMenu::StatusItemDBusMenu(QObject *parent)
    : QObject(parent)
{
    // The types have to be known to Qt D-Bus before the object is exported, since its method
    // signatures are built from them. Registering them again for a second menu changes nothing.
    registerTypes();
}

void StatusItemDBusMenu::registerTypes()
{
    qDBusRegisterMetaType<DBusMenuLayoutItem>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
    qDBusRegisterMetaType<QList<QStringList>>();
}

void StatusItemDBusMenu::setEntries(
    const QList<StatusItemMenuEntry> &entries, std::function<void(StatusItemCommand)> handler)
{
    // A separator takes a place of its own, and so an id. Open, Settings and Quit, with Quit
    // starting a section, become Open (1), Settings (2), separator (3), Quit (4).
    m_items.clear();
    for (const StatusItemMenuEntry &entry : entries) {
        if (entry.startsSection)
            m_items.append(std::nullopt);
        m_items.append(entry);
    }
    m_handler = std::move(handler);
    // Raised before the signal, so that the number announced is the one GetLayout then returns.
    ++m_revision;
    Q_EMIT LayoutUpdated(m_revision, dbusMenuRootId);
}

QString StatusItemDBusMenu::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? u"rtl"_s : u"ltr"_s;
}

QString StatusItemDBusMenu::status() const
{
    return u"normal"_s;
}

QList<QStringList> StatusItemDBusMenu::shortcutKeys(const QKeySequence &sequence)
{
    // Ctrl+comma gives one chord, {"Control", ","}; a sequence of two chords gives two lists, and
    // an empty sequence gives none.
    QList<QStringList> chords;
    for (int index = 0; index < sequence.count(); ++index) {
        const QKeyCombination combination = sequence[index];
        QStringList keys;
        for (const Qt::KeyboardModifier modifier :
            {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier, Qt::MetaModifier}) {
            if (combination.keyboardModifiers().testFlag(modifier))
                keys.append(dbusMenuKeyName(modifier));
        }
        // The key is named without its modifiers, which are already in the list, and as portable
        // text, so that the name does not change with the user's language.
        keys.append(QKeySequence(combination.key()).toString(QKeySequence::PortableText));
        chords.append(keys);
    }
    return chords;
}

bool StatusItemDBusMenu::hasEntry(int id) const
{
    // Separators count too. With four items, ids 0 to 4 exist, while -1 and 5 do not.
    return id == dbusMenuRootId || (id >= 1 && id <= m_items.size());
}

QVariantMap StatusItemDBusMenu::entryProperties(int id, const QStringList &names) const
{
    QVariantMap properties;
    if (id == dbusMenuRootId) {
        properties.insert(u"children-display"_s, u"submenu"_s);
    } else if (hasEntry(id)) {
        // The root was handled above and hasEntry limits the rest to 1 up to the size, so id - 1
        // is a valid index.
        const std::optional<StatusItemMenuEntry> &entry = m_items.at(id - 1);
        if (!entry) {
            properties.insert(u"type"_s, u"separator"_s);
        } else {
            properties.insert(u"label"_s, dbusMenuLabel(entry->title));
            properties.insert(u"enabled"_s, true);
            properties.insert(u"visible"_s, true);
            if (!entry->shortcut.isEmpty())
                properties.insert(u"shortcut"_s, QVariant::fromValue(shortcutKeys(entry->shortcut)));
        }
    }
    // An empty list of names asks for all properties. Otherwise names the entry does not have are
    // left out of the answer, and an unknown id gives an empty map.
    if (names.isEmpty())
        return properties;
    QVariantMap asked;
    for (const QString &name : names) {
        if (properties.contains(name))
            asked.insert(name, properties.value(name));
    }
    return asked;
}

uint StatusItemDBusMenu::GetLayout(
    int parentId, int recursionDepth, const QStringList &propertyNames, DBusMenuLayoutItem &layout)
{
    layout
        = DBusMenuLayoutItem {.id = parentId, .properties = entryProperties(parentId, propertyNames), .children = {}};
    // The menu is flat: only the root holds entries.
    if (parentId == dbusMenuRootId && recursionDepth != 0) {
        // Depth 0 asks for the root alone. Depth 1, a greater one and -1 (no limit) all give the
        // same list, as no entry has children.
        for (int id = 1; id <= m_items.size(); ++id)
            layout.children.append({.id = id, .properties = entryProperties(id, propertyNames), .children = {}});
    }
    return m_revision;
}

DBusMenuItemPropertiesList StatusItemDBusMenu::GetGroupProperties(
    const QList<int> &ids, const QStringList &propertyNames)
{
    DBusMenuItemPropertiesList answer;
    for (const int id : ids) {
        if (hasEntry(id))
            answer.append({.id = id, .properties = entryProperties(id, propertyNames)});
    }
    return answer;
}

QDBusVariant StatusItemDBusMenu::GetProperty(int id, const QString &name)
{
    return QDBusVariant(entryProperties(id, {}).value(name));
}

void StatusItemDBusMenu::Event(int id, const QString &eventId, const QDBusVariant &, uint)
{
    // Hovering, opening and closing need no answer here; only a click on an entry goes further.
    if (eventId != u"clicked"_s || id == dbusMenuRootId || !hasEntry(id))
        return;
    const std::optional<StatusItemMenuEntry> &entry = m_items.at(id - 1);
    // A separator has no command to run. The queued call below takes its own copies of the handler
    // and the command, so a setEntries in between does not change what was chosen, and with this
    // object as its context it is dropped if the menu is destroyed first.
    if (!entry || !m_handler)
        return;
    // After the call's answer: the command may open a window or end the application.
    QMetaObject::invokeMethod(
        this, [handler = m_handler, command = entry->command] { handler(command); }, Qt::QueuedConnection);
}

QList<int> StatusItemDBusMenu::EventGroup(const DBusMenuEventList &events)
{
    // Only ids outside the list are reported back. A click on a separator or the root counts as
    // handled, though Event does nothing with it.
    QList<int> idErrors;
    for (const DBusMenuEvent &event : events) {
        if (hasEntry(event.id))
            Event(event.id, event.eventId, event.data, event.timestamp);
        else
            idErrors.append(event.id);
    }
    return idErrors;
}

bool StatusItemDBusMenu::AboutToShow(int)
{
    // False tells the tray that the layout it holds is still current; changes are announced
    // through LayoutUpdated instead.
    return false;
}

QList<int> StatusItemDBusMenu::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    for (const int id : ids) {
        if (!hasEntry(id))
            idErrors.append(id);
    }
    // The returned list names the menus that need reading again, here none. Unknown ids go back
    // through idErrors, which D-Bus sends as a second output value.
    return {};
}

} // namespace quorvane
