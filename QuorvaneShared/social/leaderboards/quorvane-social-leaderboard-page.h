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

    friend bool operator==(const QuorvaneSocialLeaderboardPage &, const QuorvaneSocialLeaderboardPage &) = default;
};

void encodeJson(Json &json, const QuorvaneSocialLeaderboardPage &page, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialLeaderboardPage &page, DateEncoding coding);

} // namespace quorvane
