/*
 * Converts the full set of leaderboards to and from JSON, filling gaps in the input while reading.
 * Missing lists become empty or borrow the matching non-global list, and a missing user count is
 * derived from the lists. Writing puts these filled-in values out as ordinary ones, so a decoded
 * set need not encode back to the same JSON.
 */
#include "quorvane-social-leaderboards.h"

#include <algorithm>

namespace quorvane {

namespace {

using Rows = QList<QuorvaneSocialLeaderboardRow>;

Rows rowsOrEmpty(const Json &json, std::string_view key, DateEncoding coding)
{
    return decodeOptional<Rows>(json, key, coding).value_or(Rows {});
}

} // namespace

void encodeJson(Json &json, const QuorvaneSocialLeaderboards &boards, DateEncoding coding)
{
    json = Json::object();
    encode(json, "currentStreak", boards.currentStreak, coding);
    encode(json, "sharedStreak", boards.sharedStreak, coding);
    encode(json, "thisWeekXP", boards.thisWeekXP, coding);
    encode(json, "allTimeXP", boards.allTimeXP, coding);
    encode(json, "globalThisWeekXP", boards.globalThisWeekXP, coding);
    encode(json, "globalAllTimeXP", boards.globalAllTimeXP, coding);
    encode(json, "globalUserCount", boards.globalUserCount);
    encodeOptional(json, "pages", boards.pages, coding);
}

void decodeJson(const Json &json, QuorvaneSocialLeaderboards &boards, DateEncoding coding)
{
    requireObject(json);
    QuorvaneSocialLeaderboards decoded;
    decoded.currentStreak = rowsOrEmpty(json, "currentStreak", coding);
    decoded.sharedStreak = rowsOrEmpty(json, "sharedStreak", coding);
    decoded.thisWeekXP = rowsOrEmpty(json, "thisWeekXP", coding);
    decoded.allTimeXP = rowsOrEmpty(json, "allTimeXP", coding);
    // Falls back to the list decoded above, so that one must be read first. A list that is present
    // but empty is kept.
    decoded.globalThisWeekXP = decodeOptional<Rows>(json, "globalThisWeekXP", coding).value_or(decoded.thisWeekXP);
    decoded.globalAllTimeXP = decodeOptional<Rows>(json, "globalAllTimeXP", coding).value_or(decoded.allTimeXP);
    // Uses the longer global list: 4 weekly and 7 all-time rows give 7. It runs after both
    // fallbacks, so borrowed lists count as well.
    decoded.globalUserCount = decodeOptional<qint64>(json, "globalUserCount")
                                  .value_or(std::max(decoded.globalThisWeekXP.size(), decoded.globalAllTimeXP.size()));
    decoded.pages = decodeOptional<QuorvaneSocialLeaderboardPages>(json, "pages", coding);
    // Assigned last, so a decode that throws leaves the caller's boards unchanged.
    boards = std::move(decoded);
}

} // namespace quorvane
