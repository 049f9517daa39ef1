#pragma once

#include "menu-bar-social-leaderboard-entry.h"

#include <QAbstractListModel>
#include <QtQmlIntegration>

namespace quorvane {

/// The leaderboard card's entries, in page order. A new page is applied row by row: entries that stay keep their
/// place and change in place, so the list animates only what moved.
class MenuBarSocialLeaderboardEntries : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the leaderboard card's model")
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        KeyRole,
        EntryRole,
    };
    Q_ENUM(Role)

    /// For the delegate chooser: 0 a row, 1 a gap.
    enum EntryKind { RowEntry = 0, GapEntry = 1 };
    Q_ENUM(EntryKind)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<MenuBarSocialLeaderboardEntry> &entries() const { return m_entries; }
    void setEntries(const QList<MenuBarSocialLeaderboardEntry> &entries);

private:
    QList<MenuBarSocialLeaderboardEntry> m_entries;
};

} // namespace quorvane
