#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-item.h"

#include <QList>

#include <optional>

namespace quorvane {

/// One leaderboard as shown: ranked rows and gaps in display order.
struct QuorvaneSocialLeaderboardPage {
    QList<QuorvaneSocialLeaderboardItem> items {};
    /// No row of the board has XP for the board's period.
    bool allRowsHaveZeroXP = false;
    /// The most recent progress report among the board's rows.
    std::optional<Date> latestClientUpdatedAt {};

    /// The rows of `items`, in order.
    [[nodiscard]] QList<QuorvaneSocialLeaderboardRow> rows() const;
    /// The gaps of `items`, in order.
    [[nodiscard]] QList<QuorvaneSocialLeaderboardGap> gaps() const;

    /// Puts the items of `fetched` in place of `gap`: its gaps all stay (each can be fetched in turn), its rows only
    /// when their person is not shown yet, the first occurrence winning. The board's flags become the fetched
    /// page's, except that "all rows have zero XP" holds only when it held for both, and the later progress report
    /// of the two is kept. False, with nothing changed, when the gap is not on this page.
    bool replaceGap(const QuorvaneSocialLeaderboardGap &gap, const QuorvaneSocialLeaderboardPage &fetched);

    friend bool operator==(const QuorvaneSocialLeaderboardPage &, const QuorvaneSocialLeaderboardPage &) = default;
};

void encodeJson(Json &json, const QuorvaneSocialLeaderboardPage &page, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialLeaderboardPage &page, DateEncoding coding);

} // namespace quorvane
