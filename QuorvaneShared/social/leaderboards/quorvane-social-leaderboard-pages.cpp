/*
 * Bundles the four boards of a dashboard, picks one by kind and converts them to and from JSON.
 * The JSON keys match the kinds' raw values, so a new board needs its field, enum entry, switch
 * case and both conversions changed together.
 */
#include "quorvane-social-leaderboard-pages.h"

namespace quorvane {

const QuorvaneSocialLeaderboardPage &QuorvaneSocialLeaderboardPages::page(QuorvaneSocialLeaderboardPageKind kind) const
{
    // Without a default case, the compiler can warn when a new kind is not handled here.
    switch (kind) {
    case QuorvaneSocialLeaderboardPageKind::FriendsThisWeekXP:
        return friendsThisWeekXP;
    case QuorvaneSocialLeaderboardPageKind::FriendsAllTimeXP:
        return friendsAllTimeXP;
    case QuorvaneSocialLeaderboardPageKind::GlobalThisWeekXP:
        return globalThisWeekXP;
    case QuorvaneSocialLeaderboardPageKind::GlobalAllTimeXP:
        return globalAllTimeXP;
    }
    // Reaching this point is undefined behaviour, so kind must be one of the four enumerators.
    Q_UNREACHABLE();
}

void encodeJson(Json &json, const QuorvaneSocialLeaderboardPages &pages, DateEncoding coding)
{
    json = Json::object();
    encode(json, "friendsThisWeekXP", pages.friendsThisWeekXP, coding);
    encode(json, "friendsAllTimeXP", pages.friendsAllTimeXP, coding);
    encode(json, "globalThisWeekXP", pages.globalThisWeekXP, coding);
    encode(json, "globalAllTimeXP", pages.globalAllTimeXP, coding);
}

void decodeJson(const Json &json, QuorvaneSocialLeaderboardPages &pages, DateEncoding coding)
{
    requireObject(json);
    // The new value is complete before it is assigned, so a decode that throws leaves the old
    // pages in place.
    pages = QuorvaneSocialLeaderboardPages {
        .friendsThisWeekXP = decode<QuorvaneSocialLeaderboardPage>(json, "friendsThisWeekXP", coding),
        .friendsAllTimeXP = decode<QuorvaneSocialLeaderboardPage>(json, "friendsAllTimeXP", coding),
        .globalThisWeekXP = decode<QuorvaneSocialLeaderboardPage>(json, "globalThisWeekXP", coding),
        .globalAllTimeXP = decode<QuorvaneSocialLeaderboardPage>(json, "globalAllTimeXP", coding)};
}

} // namespace quorvane
