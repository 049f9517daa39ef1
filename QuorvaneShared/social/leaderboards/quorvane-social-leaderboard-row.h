#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "foundation/quorvane-json-date-coding.h"

#include <optional>

namespace quorvane {

/// One ranked person on a leaderboard. Identified by `profile.id`, so two rows of one person share an identity.
struct QuorvaneSocialLeaderboardRow {
    /// As the server ranks the board; several rows may share a rank.
    qint64 rank = 0;
    QuorvaneSocialProfile profile {};
    /// Days.
    qint64 currentStreak = 0;
    std::optional<qint64> sharedStreak {};
    std::optional<qint64> thisWeekXP {};
    std::optional<qint64> scoredDays {};
    std::optional<qint64> allTimeXP {};
    /// When the person's app last reported progress.
    std::optional<Date> clientUpdatedAt {};

    friend bool operator==(const QuorvaneSocialLeaderboardRow &, const QuorvaneSocialLeaderboardRow &) = default;
};

void encodeJson(Json &json, const QuorvaneSocialLeaderboardRow &row, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialLeaderboardRow &row, DateEncoding coding);

} // namespace quorvane
