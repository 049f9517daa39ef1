/*
 * Builds the social samples from the bottom up: profiles feed the row helpers, rows feed the
 * boards, and the boards feed two dashboards, one full and one for a user still alone. Functions
 * that take `now` date the partner code from it, while streak reports carry one fixed moment. The
 * kept accessors share a single first-use moment, so their codes agree. A person's streak and XP
 * are written out anew in several lists, so a change in one has to be carried to the others.
 */
#include "previews/preview-social-sample-data.h"

#include "web-api/hosts/quorvane-hosts.h"

#include "foundation/system-clock.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace quorvane::PreviewSampleData {

namespace {

// Age and time left add up to the code's whole life: 85'980 + 420 = 86'400 seconds, or 24 hours.
// Changing one alone changes that length.
constexpr TimeInterval partnerCodeAge = 85'980;
constexpr TimeInterval partnerCodeTimeLeft = 420;
constexpr double streakUpdatedAtUnixSeconds = 1'797'300'000.0;

/// A row by XP: the shared streak and the update moment are absent.
QuorvaneSocialLeaderboardRow xpRow(qint64 rank, QuorvaneSocialProfile person, qint64 currentStreak, qint64 thisWeekXP,
    std::optional<qint64> scoredDays, qint64 allTimeXP)
{
    // An empty `scoredDays` is passed on as empty, not turned into 0.
    return {.rank = rank,
        .profile = std::move(person),
        .currentStreak = currentStreak,
        .thisWeekXP = thisWeekXP,
        .scoredDays = scoredDays,
        .allTimeXP = allTimeXP};
}

/// A row of the streak boards: the streak shared with the user equals the person's own, and no XP is given.
QuorvaneSocialLeaderboardRow streakRow(qint64 rank, QuorvaneSocialProfile person, qint64 streak)
{
    return {.rank = rank,
        .profile = std::move(person),
        .currentStreak = streak,
        .sharedStreak = streak,
        .clientUpdatedAt = sampleStreakUpdatedAt()};
}

QuorvaneSocialLink socialLink()
{
    // One slug fills both the field and the end of the URL, so the two cannot drift apart.
    const QString slug = u"join-robin"_s;
    return {.slug = slug, .url = QuorvaneHosts::productionWebsiteOriginString() + u"/join/"_s + slug};
}

/// The moment every kept social sample is dated from: the first use of any of them.
Date firstUse()
{
    // A function-local static is initialised once, even if threads race for it, so later calls
    // return the first reading however much time has passed.
    static const Date moment = SystemClock().now();
    return moment;
}

} // namespace

QuorvaneSocialProfile signedInUserProfile()
{
    return {.id = u"user_current"_s, .name = u"Robin Hale"_s};
}

QuorvaneSocialProfile partnerProfile()
{
    return {.id = u"user_partner"_s, .name = u"Jory Vale"_s};
}

QuorvaneSocialProfile friendProfile()
{
    return {.id = u"user_connection"_s, .name = u"Sam Ortiz"_s};
}

QuorvaneSocialProfile thirdMemberProfile()
{
    return {.id = u"user_third"_s, .name = u"Casey Lund"_s};
}

Date sampleStreakUpdatedAt()
{
    return Date::fromUnixSeconds(streakUpdatedAtUnixSeconds);
}

QList<QuorvaneSocialLeaderboardRow> sampleFriendsWeeklyRows()
{
    // Ranks are written by hand and follow this week's XP, 452 before 421. Nothing here sorts, so
    // a changed figure may need a new rank and place.
    return {xpRow(1, partnerProfile(), 5, 452, std::nullopt, 6'280),
        xpRow(2, signedInUserProfile(), 9, 421, std::nullopt, 8'930)};
}

QList<QuorvaneSocialLeaderboardRow> sampleFriendsAllTimeRows()
{
    // The same people and figures as the weekly rows, ranked by the all-time total instead: 8'930
    // before 6'280 puts the user first.
    return {xpRow(1, signedInUserProfile(), 9, 421, std::nullopt, 8'930),
        xpRow(2, partnerProfile(), 5, 452, std::nullopt, 6'280)};
}

QList<QuorvaneSocialLeaderboardRow> sampleGlobalWeeklyRows()
{
    // The only sample rows that give scored days.
    return {xpRow(1, partnerProfile(), 5, 630, 7, 6'280), xpRow(2, thirdMemberProfile(), 4, 360, 4, 4'120),
        xpRow(3, signedInUserProfile(), 9, 180, 2, 8'930)};
}

QList<QuorvaneSocialLeaderboardRow> sampleGlobalAllTimeRows()
{
    return {xpRow(1, signedInUserProfile(), 9, 180, std::nullopt, 8'930),
        xpRow(2, partnerProfile(), 5, 630, std::nullopt, 6'280),
        xpRow(3, thirdMemberProfile(), 4, 360, std::nullopt, 4'120)};
}

QList<QuorvaneSocialLeaderboardRow> sampleSoloXPRows()
{
    return {xpRow(1, signedInUserProfile(), 3, 286, std::nullopt, 1'840)};
}

QuorvanePartnerCode makePartnerCode(Date now)
{
    // `serverNow` is the same `now` the other two moments are measured from, so expiry lies
    // exactly 420 seconds after it.
    return {.code = u"570264"_s,
        .generatedAt = now.addingSeconds(-partnerCodeAge),
        .expiresAt = now.addingSeconds(partnerCodeTimeLeft),
        .serverNow = now};
}

QuorvaneSocialDashboard makeSocialDashboard(Date now)
{
    QuorvaneSocialDashboard dashboard;
    dashboard.currentUser = signedInUserProfile();
    dashboard.socialLink = socialLink();
    dashboard.partnerCode = makePartnerCode(now);
    dashboard.accountabilityPartner = partnerProfile();
    dashboard.connections = {{.id = u"conn_partner"_s, .profile = partnerProfile()},
        {.id = u"conn_friend"_s, .profile = friendProfile()}};
    dashboard.nudgeCandidates = {
        {.profile = partnerProfile(), .currentStreak = 5, .clientUpdatedAt = sampleStreakUpdatedAt()},
        {.profile = friendProfile(), .currentStreak = 12, .clientUpdatedAt = sampleStreakUpdatedAt()}};
    QuorvaneSocialLeaderboards &boards = dashboard.leaderboards;
    boards.currentStreak = {streakRow(1, signedInUserProfile(), 9), streakRow(2, partnerProfile(), 5)};
    // `streakRow` makes own and shared streak equal, so the same rows serve both boards. The copy
    // has to follow the assignment above.
    boards.sharedStreak = boards.currentStreak;
    boards.thisWeekXP = sampleFriendsWeeklyRows();
    boards.allTimeXP = sampleFriendsAllTimeRows();
    boards.globalThisWeekXP = sampleGlobalWeeklyRows();
    boards.globalAllTimeXP = sampleGlobalAllTimeRows();
    // Matches the three people of the global rows.
    boards.globalUserCount = 3;
    return dashboard;
}

QuorvaneSocialDashboard makeFirstStepsSocialDashboard(Date now)
{
    QuorvaneSocialDashboard dashboard;
    dashboard.currentUser = signedInUserProfile();
    dashboard.socialLink = socialLink();
    dashboard.partnerCode = makePartnerCode(now);
    QuorvaneSocialLeaderboards &boards = dashboard.leaderboards;
    // The streak of 3 repeats the one in `sampleSoloXPRows`. The shared and global boards are left
    // as constructed.
    boards.currentStreak = {streakRow(1, signedInUserProfile(), 3)};
    boards.thisWeekXP = sampleSoloXPRows();
    // A lone row ranks first by either figure, so one list serves both boards.
    boards.allTimeXP = sampleSoloXPRows();
    boards.globalUserCount = 0;
    return dashboard;
}

const QuorvanePartnerCode &samplePartnerCode()
{
    static const QuorvanePartnerCode code = makePartnerCode(firstUse());
    return code;
}

const QuorvaneSocialDashboard &sampleSocialDashboard()
{
    static const QuorvaneSocialDashboard dashboard = makeSocialDashboard(firstUse());
    return dashboard;
}

const QuorvaneSocialDashboard &sampleFirstStepsSocialDashboard()
{
    static const QuorvaneSocialDashboard dashboard = makeFirstStepsSocialDashboard(firstUse());
    return dashboard;
}

} // namespace quorvane::PreviewSampleData
