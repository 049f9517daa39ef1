/*
 * Turns a result row into a leaderboard row for both kinds of board, whose SELECT lists must
 * therefore agree on columns 0 to 5; later columns are the boards' own.
 */
#include "web-leaderboard-board.h"

namespace quorvane {

QuorvaneSocialLeaderboardRow WebLeaderboardBoard::rowOf(const WebServiceDatabase::Statement &found)
{
    return QuorvaneSocialLeaderboardRow {.rank = 0,
        .profile = QuorvaneSocialProfile {.id = found.text(0), .name = found.text(1), .image = std::nullopt},
        .currentStreak = found.integer(2),
        .sharedStreak = std::nullopt,
        .thisWeekXP = found.integer(3),
        .scoredDays = std::nullopt,
        .allTimeXP = found.integer(4),
        .clientUpdatedAt = found.optionalDate(5)};
}

} // namespace quorvane
