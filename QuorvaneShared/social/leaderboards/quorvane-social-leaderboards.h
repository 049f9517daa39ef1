#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-pages.h"
#include "social/leaderboards/quorvane-social-leaderboard-row.h"

#include <QList>

#include <optional>

namespace quorvane {

/// The boards of a dashboard: plain ranked lists, and the server's pages when it paginates.
struct QuorvaneSocialLeaderboards {
    QList<QuorvaneSocialLeaderboardRow> currentStreak {};
    QList<QuorvaneSocialLeaderboardRow> sharedStreak {};
    /// Friends by XP of the current week.
    QList<QuorvaneSocialLeaderboardRow> thisWeekXP {};
    /// Friends by XP of all time.
    QList<QuorvaneSocialLeaderboardRow> allTimeXP {};
    QList<QuorvaneSocialLeaderboardRow> globalThisWeekXP {};
    QList<QuorvaneSocialLeaderboardRow> globalAllTimeXP {};
    /// People on the global boards.
    qint64 globalUserCount = 0;
    std::optional<QuorvaneSocialLeaderboardPages> pages {};

    friend bool operator==(const QuorvaneSocialLeaderboards &, const QuorvaneSocialLeaderboards &) = default;
};

/// Encoding writes the six lists and the count always, the pages only when present. Decoding gives a missing or
/// null list an empty one, except that the global lists fall back to their friends' list, and a missing count is the
/// longer global list's length; a present but malformed value still fails.
void encodeJson(Json &json, const QuorvaneSocialLeaderboards &boards, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialLeaderboards &boards, DateEncoding coding);

} // namespace quorvane
