/*
 * Gives a run of hidden ranks its identity and spoken text, and converts it to and from JSON. Both
 * strings are computed from the fields on each call, so changing a field can change the id.
 */
#include "quorvane-social-leaderboard-gap.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString QuorvaneSocialLeaderboardGap::id() const
{
    if (cursor)
        return *cursor;
    // Gaps without a cursor are told apart by side, ranks and count, so one that shrinks after a
    // reveal gets a new id.
    return u"omitted-ranks-%1-%2-%3-%4"_s.arg(rawValue(position)).arg(firstRank).arg(lastRank).arg(hiddenRowCount);
}

QString QuorvaneSocialLeaderboardGap::accessibilityLabel() const
{
    // Tested before the tie case, since a single hidden row also has equal first and last ranks.
    if (hiddenRowCount == 1)
        return u"Rank %1 hidden"_s.arg(firstRank);
    if (firstRank == lastRank)
        return u"%1 more entries hidden, tied at rank %2"_s.arg(hiddenRowCount).arg(firstRank);
    return u"Ranks %1 through %2, %3 more hidden"_s.arg(firstRank).arg(lastRank).arg(hiddenRowCount);
}

void to_json(Json &json, const QuorvaneSocialLeaderboardGap &gap)
{
    json = Json::object();
    encode(json, "position", gap.position);
    encode(json, "firstRank", gap.firstRank);
    encode(json, "lastRank", gap.lastRank);
    encode(json, "hiddenRowCount", gap.hiddenRowCount);
    encodeOptional(json, "cursor", gap.cursor);
}

void from_json(const Json &json, QuorvaneSocialLeaderboardGap &gap)
{
    requireObject(json);
    gap = QuorvaneSocialLeaderboardGap {.position = decode<QuorvaneSocialLeaderboardGapPosition>(json, "position"),
        .firstRank = decode<qint64>(json, "firstRank"),
        .lastRank = decode<qint64>(json, "lastRank"),
        .hiddenRowCount = decode<qint64>(json, "hiddenRowCount"),
        .cursor = decodeOptional<QString>(json, "cursor")};
}

} // namespace quorvane
