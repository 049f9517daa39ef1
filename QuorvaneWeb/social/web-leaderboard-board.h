#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-row.h"
#include "web-api/web-service-database.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// The figure a board ranks by.
enum class WebLeaderboardMeasure { ThisWeekXP, AllTimeXP, CurrentStreak };

/// One leaderboard in its order: highest figure first, equal figures sharing the rank of the first of them and
/// placed by name, then by id. It is read a few rows at a time, around rows found by their account, so that a
/// board need not be read whole to show part of it.
class WebLeaderboardBoard {
public:
    using Rows = QList<QuorvaneSocialLeaderboardRow>;

    /// A row found on the board, with its place (from 0).
    struct Anchor {
        QuorvaneSocialLeaderboardRow row {};
        qint64 place = 0;
        /// The figure the row ranks by; absent when it is 0, where the rows of no figure are placed by name only.
        std::optional<qint64> figure {};
    };

    virtual ~WebLeaderboardBoard() = default;

    /// A row from the columns account id, name, current streak, XP of the week asked about, XP of all time and
    /// latest report, in that order from column 0; its rank is left to the caller.
    [[nodiscard]] static QuorvaneSocialLeaderboardRow rowOf(const WebServiceDatabase::Statement &found);

    [[nodiscard]] virtual qint64 count() = 0;
    /// The account's row, when the account is on the board.
    [[nodiscard]] virtual std::optional<Anchor> find(const QString &accountID) = 0;
    /// Up to `rowCount` rows from the top.
    [[nodiscard]] virtual Rows first(qint64 rowCount) = 0;
    /// Up to `rowCount` rows right below `anchor`.
    [[nodiscard]] virtual Rows after(const Anchor &anchor, qint64 rowCount) = 0;
    /// Up to `rowCount` rows right above `anchor`, in board order.
    [[nodiscard]] virtual Rows before(const Anchor &anchor, qint64 rowCount) = 0;
    /// The rank of the row right above `end`, or of the board's last row without it.
    [[nodiscard]] virtual qint64 rankBefore(const std::optional<Anchor> &end) = 0;
    /// True when the board has rows and none of them a figure above 0.
    [[nodiscard]] virtual bool hasOnlyZeroFigures() = 0;
    [[nodiscard]] virtual std::optional<Date> latestClientUpdatedAt() = 0;
};

} // namespace quorvane
