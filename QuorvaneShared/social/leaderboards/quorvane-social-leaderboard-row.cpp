/*
 * Converts one ranked person to and from a JSON object. Rank, profile and current streak are
 * required, while the other figures are optional, so a value that was not reported stays distinct
 * from zero.
 */
#include "quorvane-social-leaderboard-row.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneSocialLeaderboardRow &row, DateEncoding coding)
{
    json = Json::object();
    encode(json, "rank", row.rank);
    encode(json, "profile", row.profile);
    encode(json, "currentStreak", row.currentStreak);
    encodeOptional(json, "sharedStreak", row.sharedStreak);
    encodeOptional(json, "thisWeekXP", row.thisWeekXP);
    encodeOptional(json, "scoredDays", row.scoredDays);
    encodeOptional(json, "allTimeXP", row.allTimeXP);
    // The only field here that takes the date coding, so both directions must be given the same
    // one.
    encodeOptional(json, "clientUpdatedAt", row.clientUpdatedAt, coding);
}

void decodeJson(const Json &json, QuorvaneSocialLeaderboardRow &row, DateEncoding coding)
{
    requireObject(json);
    // Replaces the whole row, so optional values it held before do not survive when their keys are
    // absent.
    row = QuorvaneSocialLeaderboardRow {.rank = decode<qint64>(json, "rank"),
        .profile = decode<QuorvaneSocialProfile>(json, "profile"),
        .currentStreak = decode<qint64>(json, "currentStreak"),
        .sharedStreak = decodeOptional<qint64>(json, "sharedStreak"),
        .thisWeekXP = decodeOptional<qint64>(json, "thisWeekXP"),
        .scoredDays = decodeOptional<qint64>(json, "scoredDays"),
        .allTimeXP = decodeOptional<qint64>(json, "allTimeXP"),
        .clientUpdatedAt = decodeOptional<Date>(json, "clientUpdatedAt", coding)};
}

} // namespace quorvane
