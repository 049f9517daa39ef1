/*
 * Feeds the leaderboard's rows and gap buttons to a QML list. setEntries turns the held list into
 * the new one through single removals, inserts, moves and in-place changes, announcing each step
 * to the views, and data hands the entries out by role. An entry's key is its identity across
 * pages, so keys must be unique within a list.
 */
#include "menu-bar-social-leaderboard-entries.h"

namespace quorvane {

int MenuBarSocialLeaderboardEntries::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant MenuBarSocialLeaderboardEntries::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MenuBarSocialLeaderboardEntry &entry = m_entries.at(index.row());
    switch (static_cast<Role>(role)) {
    case KindRole:
        return entry.kind == MenuBarSocialLeaderboardEntry::Kind::Row ? RowEntry : GapEntry;
    case KeyRole:
        return entry.key;
    case EntryRole:
        return QVariant::fromValue(entry);
    }
    // A role outside the enum matches no case and gives an empty value.
    return {};
}

QHash<int, QByteArray> MenuBarSocialLeaderboardEntries::roleNames() const
{
    return {{KindRole, "kind"}, {KeyRole, "key"}, {EntryRole, "entry"}};
}

void MenuBarSocialLeaderboardEntries::setEntries(const QList<MenuBarSocialLeaderboardEntry> &entries)
{
    const auto keyAt = [](const QList<MenuBarSocialLeaderboardEntry> &list, const QString &key) {
        for (qsizetype index = 0; index < list.size(); ++index) {
            if (list.at(index).key == key)
                return index;
        }
        return qsizetype(-1);
    };
    // Entries that left the page go first, from the end so indices stay valid.
    for (qsizetype index = m_entries.size() - 1; index >= 0; --index) {
        if (keyAt(entries, m_entries.at(index).key) < 0) {
            beginRemoveRows({}, static_cast<int>(index), static_cast<int>(index));
            m_entries.remove(index);
            endRemoveRows();
        }
    }
    // Positions before index already match the new list, so an entry found elsewhere lies further
    // down and moves up. From a, b, c to c, a, d: b is removed above, c moves from 1 to 0, a is
    // then in place, and d is inserted at 2.
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const MenuBarSocialLeaderboardEntry &wanted = entries.at(index);
        const qsizetype current = keyAt(m_entries, wanted.key);
        if (current < 0) {
            beginInsertRows({}, static_cast<int>(index), static_cast<int>(index));
            m_entries.insert(index, wanted);
            endInsertRows();
            continue;
        }
        if (current != index) {
            beginMoveRows({}, static_cast<int>(current), static_cast<int>(current), {}, static_cast<int>(index));
            m_entries.move(current, index);
            endMoveRows();
        }
        // Comparing whole entries spares unchanged ones a dataChanged.
        if (m_entries.at(index) != wanted) {
            m_entries[index] = wanted;
            const QModelIndex changed = this->index(static_cast<int>(index));
            Q_EMIT dataChanged(changed, changed);
        }
    }
}

} // namespace quorvane
