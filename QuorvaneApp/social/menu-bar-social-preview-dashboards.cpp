/*
 * Builds the sample people, partner code and boards that previews show. Small helpers make each
 * person and row, so one person keeps the same ID and name wherever they appear. Each public
 * function fills a function-local static on its first call and later returns a reference to that
 * same object. Both dashboards take their partner code from the shared one.
 */
#include "menu-bar-social-preview-dashboards.h"

#include "web-api/hosts/quorvane-hosts.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace quorvane::MenuBarSocialPreviewDashboards {

namespace {

const QString currentUserID = u"user_current"_s;
const QString partnerID = u"user_partner"_s;
const QString connectionID = u"user_connection"_s;
const QString memberID = u"user_member_sample"_s;

// The time is read once and kept, so the code's offsets and the rows' update times count from one
// instant, even if the second dashboard is built much later.
Date buildMoment()
{
    static const Date moment = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    return moment;
}

QuorvaneSocialProfile profile(const QString &id, const QString &name)
{
    return {.id = id, .name = name};
}

QuorvaneSocialProfile currentUser()
{
    return profile(currentUserID, u"Avery Lindqvist"_s);
}

QuorvaneSocialProfile partner()
{
    return profile(partnerID, u"Jonah Whitfield"_s);
}

QuorvaneSocialLink link()
{
    return {.slug = u"avery-l7"_s, .url = QuorvaneHosts::productionWebsiteOriginString() + u"/join/avery-l7"_s};
}

// `streak` fills both the current and the shared streak. C++ requires the initialisers to keep the
// order in which the row type declares its fields.
QuorvaneSocialLeaderboardRow row(QuorvaneSocialProfile person, qint64 rank, qint64 streak, std::optional<qint64> week,
    std::optional<qint64> allTime, std::optional<qint64> days = std::nullopt)
{
    return {.rank = rank,
        .profile = std::move(person),
        .currentStreak = streak,
        .sharedStreak = streak,
        .thisWeekXP = week,
        .scoredDays = days,
        .allTimeXP = allTime,
        .clientUpdatedAt = buildMoment()};
}

} // namespace

const QuorvanePartnerCode &partnerCode()
{
    // 85,980 s before the moment plus 420 s after it make 86,400 s, a full 24 hours; changing one
    // offset alone changes the code's lifetime.
    static const QuorvanePartnerCode code {.code = u"570264"_s,
        .generatedAt = buildMoment().addingSeconds(-85'980),
        .expiresAt = buildMoment().addingSeconds(420),
        .serverNow = buildMoment()};
    return code;
}

const QuorvaneSocialDashboard &social()
{
    static const QuorvaneSocialDashboard dashboard = [] {
        const QuorvaneSocialProfile friendProfile = profile(connectionID, u"Mira Okafor"_s);
        const QuorvaneSocialProfile member = profile(memberID, u"Sam Reyes"_s);
        QuorvaneSocialDashboard value;
        value.currentUser = currentUser();
        value.socialLink = link();
        value.partnerCode = partnerCode();
        value.accountabilityPartner = partner();
        value.connections = {{.id = u"conn_partner"_s, .profile = partner()},
            {.id = u"conn_connection"_s, .profile = friendProfile}};
        value.nudgeCandidates = {{.profile = partner(), .currentStreak = 5, .clientUpdatedAt = buildMoment()},
            {.profile = friendProfile, .currentStreak = 12, .clientUpdatedAt = buildMoment()}};
        // Ranks are written by hand and nothing here sorts, so a changed score may need a new rank
        // and a new place: by streak 9 precedes 5, but by week 452 precedes 421.
        value.leaderboards.currentStreak = {row(currentUser(), 1, 9, 421, 8'930), row(partner(), 2, 5, 452, 6'280)};
        value.leaderboards.sharedStreak = value.leaderboards.currentStreak;
        value.leaderboards.thisWeekXP = {row(partner(), 1, 5, 452, 6'280), row(currentUser(), 2, 9, 421, 8'930)};
        value.leaderboards.allTimeXP = {row(currentUser(), 1, 9, 421, 8'930), row(partner(), 2, 5, 452, 6'280)};
        // The last argument, the scored days, is given for the global boards; the other rows leave
        // it empty.
        value.leaderboards.globalThisWeekXP = {row(partner(), 1, 5, 630, 6'280, 7), row(member, 2, 4, 360, 4'120, 4),
            row(currentUser(), 3, 9, 180, 8'930, 2)};
        value.leaderboards.globalAllTimeXP = {row(currentUser(), 1, 9, 180, 8'930, 2), row(partner(), 2, 5, 630, 6'280, 7),
            row(member, 3, 4, 360, 4'120, 4)};
        value.leaderboards.globalUserCount = 3;
        return value;
    }();
    return dashboard;
}

const QuorvaneSocialDashboard &composer()
{
    static const QuorvaneSocialDashboard dashboard = [] {
        QuorvaneSocialDashboard value;
        value.currentUser = currentUser();
        value.socialLink = link();
        value.partnerCode = partnerCode();
        QuorvaneSocialLeaderboardRow alone = row(currentUser(), 1, 3, 286, 1'840);
        // Replaces the build moment set by `row` with a time that is the same in every run; this
        // must happen before the row is copied into the three boards.
        alone.clientUpdatedAt = Date::fromUnixSeconds(1'797'300'000.0);
        value.leaderboards.currentStreak = {alone};
        value.leaderboards.thisWeekXP = {alone};
        value.leaderboards.allTimeXP = {alone};
        value.leaderboards.globalUserCount = 0;
        return value;
    }();
    return dashboard;
}

} // namespace quorvane::MenuBarSocialPreviewDashboards
