/*
 * Pins the sample data behind the previews, so that a changed number, name or ID is noticed. The
 * control tests build samples for a fixed date and check that their dates are derived from it. The
 * usage tests follow a day's seconds from the total for a control to the share of each site. The
 * remaining tests cover the onboarding browsers and the social samples, where the dashboards are
 * put together from the same profiles and leaderboard rows that are checked separately.
 */
#include "previews/preview-sample-data.h"
#include "previews/preview-social-sample-data.h"

#include "foundation/calendar.h"
#include "web-api/hosts/quorvane-hosts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace preview_sample_data_test {

namespace Samples = PreviewSampleData;

/// Wednesday 16 December 2026, 14:30 in Berlin.
Date pinnedNow()
{
    // The enclosing namespace of this file keeps this function apart from the one of the same name
    // in the builder tests. Without it, linking both files into one program would give two
    // definitions of one function.
    return *Calendar(QTimeZone("Europe/Berlin")).date(2026, 12, 16, 14, 30);
}

// Keeps the order of the sites, so the comparison below also fixes which site comes first.
QStringList domains(const Control &control)
{
    QStringList result;
    for (const WebsiteTarget &site : control.sites)
        result.append(site.domain);
    return result;
}

// The dates are relative to the time passed in. Each control was created 1,555,200 seconds, or 18
// days, earlier. "Morning news" ends 1,036,800 seconds, or 12 days, later, which together makes
// the 30 days of its lifetime.
TEST(PreviewSampleData, controlsAtAPinnedDate)
{
    const Date now = pinnedNow();
    const struct {
        Control control;
        const char *id;
        const char *name;
        QuorvaneControlLifetime lifetime;
        std::optional<Date> endDate;
        qsizetype siteCount;
        // Minutes for one session and for the whole day. It is empty for a control whose opening
        // rule grants no time at all.
        std::optional<std::pair<qint64, qint64>> sessionAndDayMinutes;
        QuorvaneOverrideMethod unlockMethod;
        qsizetype scheduledDays;
    } cases[] = {
        {Samples::makeEverydayFocus(now), "{e6156f83-0f9a-4ef2-a3bb-53bca5982f52}", "Everyday focus",
            QuorvaneControlLifetime::FromNowOn, std::nullopt, 5, std::pair {10, 60}, QuorvaneOverrideMethod::LongWait, 7},
        {Samples::makeSocialBalance(now), "{6fe7635d-a37b-43ce-9079-142bd12a0068}", "Social media balance",
            QuorvaneControlLifetime::FromNowOn, std::nullopt, 1, std::pair {5, 30}, QuorvaneOverrideMethod::LongWait, 7},
        {Samples::makeWorkdayFocus(now), "{ff8c7abf-2651-4c66-8e6f-be4f85f8431d}", "Workday focus",
            QuorvaneControlLifetime::FromNowOn, std::nullopt, 2, std::pair {15, 30}, QuorvaneOverrideMethod::PartnerCode,
            5},
        {Samples::makeMorningNews(now), "{1f478a69-3063-4e4a-9173-919935c0779f}", "Morning news",
            QuorvaneControlLifetime::Next30Days, now.addingSeconds(1'036'800), 6, std::nullopt,
            QuorvaneOverrideMethod::LongWait, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control.id, QUuid::fromString(QString::fromUtf8(c.id)));
        EXPECT_EQ(c.control.name, QString::fromUtf8(c.name));
        EXPECT_EQ(c.control.createdAt, now.addingSeconds(-1'555'200));
        EXPECT_EQ(c.control.duration, c.lifetime);
        EXPECT_EQ(c.control.durationEndDate, c.endDate);
        EXPECT_EQ(c.control.sites.size(), c.siteCount);
        const QuorvaneControlTimeLimitedAllowance *allowance = c.control.openingRule.allowance();
        // Table and control must agree on whether there is an allowance. After this a non-null
        // pointer also means that the expected pair is present, so the block below can read both.
        ASSERT_EQ(allowance != nullptr, c.sessionAndDayMinutes.has_value());
        if (allowance) {
            EXPECT_EQ(allowance->sessionMinutes, c.sessionAndDayMinutes->first);
            EXPECT_EQ(allowance->dayLimitMinutes, c.sessionAndDayMinutes->second);
            EXPECT_EQ(allowance->frictionWaitSeconds, 10);
        }
        EXPECT_EQ(c.control.unlockMethod, c.unlockMethod);
        EXPECT_EQ(qsizetype(c.control.schedule.days.size()), c.scheduledDays);
        // The base samples carry no signature, hardening, grant, wait or unlock settings of their
        // own. The protection previews depend on this, because there the flags add such parts.
        EXPECT_FALSE(c.control.signature || c.control.storedHardcoreMode || c.control.storedProtectionGrant
            || c.control.storedProtectionWait || c.control.unlockSettings);
    }
    // The same role is the same site wherever it recurs.
    EXPECT_EQ(domains(Samples::makeWorkdayFocus(now)),
        (QStringList {Samples::sites().photoSharing.domain, Samples::sites().microblogging.domain}));
    EXPECT_EQ(Samples::makeMorningNews(now).sites.last().displayName, u"Offline"_s);
    // The window is counted in minutes from midnight: 540 is 9:00 and 1,020 is 17:00.
    const QuorvaneControlTimeWindow workHours = *Samples::makeWorkdayFocus(now).schedule.timeWindow;
    EXPECT_EQ(std::pair(workHours.startMinutes, workHours.endMinutes), std::pair(qint64(540), qint64(1'020)));
}

// Each control lasts one hour but was created two, three or four hours ago, so they ran out one,
// two and three hours before now.
TEST(PreviewSampleData, controlStatusSamplesHaveRunOut)
{
    const Date now = pinnedNow();
    const QList<Control> controls = Samples::makeControlStatusControls(now);
    ASSERT_EQ(controls.size(), 3);
    const double ages[] = {7'200, 10'800, 14'400};
    for (qsizetype index = 0; index < controls.size(); ++index) {
        SCOPED_TRACE(index);
        const Control &control = controls.at(index);
        // The three IDs differ only in their last digit, which runs from 1 to 3. QUuid writes
        // lower-case letters, hence the conversion before the comparison.
        EXPECT_EQ(control.id.toString(QUuid::WithoutBraces).toUpper(),
            u"8AB0D428-740A-4FCA-B5E5-19DEFF01872"_s + QString::number(index + 1));
        EXPECT_EQ(control.createdAt, now.addingSeconds(-ages[index]));
        EXPECT_EQ(control.duration, QuorvaneControlLifetime::Next1Hour);
        EXPECT_EQ(control.unlockMethod, QuorvaneOverrideMethod::PartnerCode);
        EXPECT_EQ(control.openingRule.allowance(), nullptr);
        // The checks after the loop take the first site of a control, which needs a list that is
        // not empty.
        ASSERT_EQ(control.sites.size(), 1);
    }
    EXPECT_EQ(controls.at(0).name, u"One hour focus"_s);
    EXPECT_EQ(controls.at(1).sites.first(), Samples::sites().photoSharing);
    EXPECT_EQ(controls.at(2).sites.first().displayName, u"Example"_s);
}

// The seconds depend only on the control's ID and the day offset, so no date is needed. "Everyday
// focus" varies from day to day, while "Workday focus" has the same 1,080 seconds at both ends of
// the range.
TEST(PreviewSampleData, trackedSecondsPerControlAndDay)
{
    const struct {
        QUuid control;
        int dayOffset;
        qint64 seconds;
    } cases[] = {
        {Samples::everydayFocusID(), -8, 3'660},
        {Samples::everydayFocusID(), -7, 5'280},
        {Samples::everydayFocusID(), -1, 4'860},
        {Samples::everydayFocusID(), 0, 3'480},
        {Samples::workdayFocusID(), -8, 1'080},
        {Samples::workdayFocusID(), 0, 1'080},
        {Samples::morningNewsID(), -4, 540},
        {Samples::socialBalanceID(), 0, 540},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dayOffset);
        EXPECT_EQ(Samples::sampleTrackedSeconds(c.control, c.dayOffset), c.seconds);
    }
}

// "Everyday focus" divides a day by a series of shares that shifts with the offset, and the other
// samples divide it evenly. Only the first way is checked to account for each second of the day.
TEST(PreviewSampleData, siteSecondsShareTheDay)
{
    const Date now = pinnedNow();
    const Samples::Sites &sites = Samples::sites();
    const Control everyday = Samples::makeEverydayFocus(now);
    // Today: the share series starts at index 3, and the last site takes what is left.
    EXPECT_EQ(Samples::sampleSiteTrackedSeconds(everyday, 3'480, 0),
        (QMap<QString, qint64> {{sites.photoSharing.domain, 487}, {sites.video.domain, 313},
            {sites.discussionForum.domain, 1'183}, {sites.shortVideo.domain, 870}, {sites.microblogging.domain, 627}}));
    // Consecutive days never give a site the same share.
    for (int offset = -8; offset < 0; ++offset) {
        SCOPED_TRACE(offset);
        // With 10,000 seconds one percent is 100 seconds, so a different share cannot vanish in
        // the rounding.
        const auto today = Samples::sampleSiteTrackedSeconds(everyday, 10'000, offset);
        const auto next = Samples::sampleSiteTrackedSeconds(everyday, 10'000, offset + 1);
        EXPECT_NE(today.value(sites.photoSharing.domain), next.value(sites.photoSharing.domain));
        qint64 total = 0;
        for (qint64 seconds : today)
            total += seconds;
        // Whatever the first sites lose by rounding has to turn up at the last one, or the site
        // times would not add up to the day.
        EXPECT_EQ(total, 10'000);
    }
    // Here the day is divided by the number of sites in whole seconds: 1,080 over two sites gives
    // 540 each. For 545 over six sites the result is 90 each, and the remaining 5 seconds are
    // dropped, so this sum can be smaller than the day.
    const struct {
        Control control;
        qint64 daySeconds;
        qint64 perSite;
    } evenCases[] = {
        {Samples::makeSocialBalance(now), 540, 540},
        {Samples::makeWorkdayFocus(now), 1'080, 540},
        {Samples::makeMorningNews(now), 540, 90},
        {Samples::makeMorningNews(now), 545, 90},
    };
    for (const auto &c : evenCases) {
        SCOPED_TRACE(c.control.name.toStdString());
        const QMap<QString, qint64> seconds = Samples::sampleSiteTrackedSeconds(c.control, c.daySeconds, 0);
        // The map is keyed by domain, so two sites with the same domain would merge and make it
        // smaller than the site list.
        EXPECT_EQ(seconds.size(), c.control.sites.size());
        for (qint64 value : seconds)
            EXPECT_EQ(value, c.perSite);
    }
}

// Each sample shows a state the setup page has to display: consent missing, authorized, not
// installed, or installed but not running. Only Chrome is in front, and the five are included in
// blocking whatever their state.
TEST(PreviewSampleData, onboardingSurfaces)
{
    using Status = BrowserAutomationStatus;
    const QList<BrowserInstrumentSurface> surfaces = Samples::makeOnboardingPreviewBrowserSurfaces();
    const struct {
        SupportedBrowser browser;
        Status status;
        const char *message;
        bool installed, running, frontmost;
    } expected[] = {
        {SupportedBrowser::GoogleChrome, Status::NeedsConsent, "Automation needs your consent for Google Chrome.", true,
            true, true},
        {SupportedBrowser::Safari, Status::Authorized, "This app can automate Safari.", true, true, false},
        {SupportedBrowser::MicrosoftEdge, Status::BrowserNotInstalled, "Edge is not installed.", false, false, false},
        {SupportedBrowser::Brave, Status::BrowserNotInstalled, "Brave is not installed.", false, false, false},
        {SupportedBrowser::Opera, Status::BrowserNotRunning, "Open Opera to check automation.", true, false, false},
    };
    // The loop reads five entries by index from both lists, so the count has to be right before it
    // starts.
    ASSERT_EQ(surfaces.size(), 5);
    for (qsizetype index = 0; index < 5; ++index) {
        SCOPED_TRACE(expected[index].message);
        const BrowserInstrumentSurface &surface = surfaces.at(index);
        EXPECT_EQ(surface.browser, expected[index].browser);
        EXPECT_EQ(surface.status, expected[index].status);
        EXPECT_EQ(surface.message, QString::fromUtf8(expected[index].message));
        // The tuples compare the four flags in one step, and a failure prints them together.
        EXPECT_EQ(std::tuple(surface.isInstalled, surface.isRunning, surface.isFrontmost, surface.isIncludedInBlocking),
            std::tuple(expected[index].installed, expected[index].running, expected[index].frontmost, true));
        EXPECT_TRUE(surface.tabs.isEmpty());
    }
}

/// A leaderboard row as the sample tables write it: rank, person, then the counts, -1 for an absent one.
struct RowCase {
    qint64 rank;
    const char *personID;
    qint64 currentStreak, sharedStreak, thisWeekXP, scoredDays, allTimeXP;
    // Tells whether the row must carry the fixed update time. When false, the time has to be
    // absent.
    bool isDated;
};

// Compares rows by position, so the order of the leaderboard is checked as well. The fatal size
// check leaves only this helper and not the calling test, which goes on with its next table.
void expectRows(const QList<QuorvaneSocialLeaderboardRow> &rows, std::initializer_list<RowCase> expected)
{
    // Only negative numbers stand for an absent value. A zero would be expected as a real zero.
    const auto optional = [](qint64 value) { return value < 0 ? std::nullopt : std::optional<qint64>(value); };
    ASSERT_EQ(rows.size(), qsizetype(expected.size()));
    qsizetype index = 0;
    for (const RowCase &c : expected) {
        SCOPED_TRACE(index);
        const QuorvaneSocialLeaderboardRow &row = rows.at(index++);
        EXPECT_EQ(row.rank, c.rank);
        EXPECT_EQ(row.profile.id, QString::fromUtf8(c.personID));
        EXPECT_EQ(row.currentStreak, c.currentStreak);
        EXPECT_EQ(row.sharedStreak, optional(c.sharedStreak));
        EXPECT_EQ(row.thisWeekXP, optional(c.thisWeekXP));
        EXPECT_EQ(row.scoredDays, optional(c.scoredDays));
        EXPECT_EQ(row.allTimeXP, optional(c.allTimeXP));
        // The time is a constant, 15 December 2026 at 02:00 UTC, and does not move with the date a
        // dashboard is built for.
        EXPECT_EQ(row.clientUpdatedAt,
            c.isDated ? std::optional(Date::fromUnixSeconds(1'797'300'000.0)) : std::optional<Date> {});
    }
}

// Ranks follow the column a table is sorted by, so the same people change places between tables.
// Among friends, 452 against 421 puts the partner first for the week, and 8,930 against 6,280 puts
// the user first for all time.
TEST(PreviewSampleData, socialPeopleAndLeaderboardRows)
{
    const struct {
        QuorvaneSocialProfile profile;
        const char *id;
        const char *name;
    } people[] = {
        {Samples::signedInUserProfile(), "user_current", "Robin Hale"},
        {Samples::partnerProfile(), "user_partner", "Jory Vale"},
        {Samples::friendProfile(), "user_connection", "Sam Ortiz"},
        {Samples::thirdMemberProfile(), "user_third", "Casey Lund"},
    };
    for (const auto &c : people) {
        SCOPED_TRACE(c.name);
        // Compares the whole profile, so a field not named here must keep its default.
        EXPECT_EQ(c.profile, (QuorvaneSocialProfile {.id = QString::fromUtf8(c.id), .name = QString::fromUtf8(c.name)}));
    }
    // The partner leads the week while the user leads all time.
    expectRows(Samples::sampleFriendsWeeklyRows(),
        {{1, "user_partner", 5, -1, 452, -1, 6'280, false}, {2, "user_current", 9, -1, 421, -1, 8'930, false}});
    expectRows(Samples::sampleFriendsAllTimeRows(),
        {{1, "user_current", 9, -1, 421, -1, 8'930, false}, {2, "user_partner", 5, -1, 452, -1, 6'280, false}});
    // Only the global weekly rows give the number of scored days. Their points come to 90 for each
    // such day: 630 over 7, 360 over 4 and 180 over 2.
    expectRows(Samples::sampleGlobalWeeklyRows(),
        {{1, "user_partner", 5, -1, 630, 7, 6'280, false}, {2, "user_third", 4, -1, 360, 4, 4'120, false},
            {3, "user_current", 9, -1, 180, 2, 8'930, false}});
    expectRows(Samples::sampleGlobalAllTimeRows(),
        {{1, "user_current", 9, -1, 180, -1, 8'930, false}, {2, "user_partner", 5, -1, 630, -1, 6'280, false},
            {3, "user_third", 4, -1, 360, -1, 4'120, false}});
    expectRows(Samples::sampleSoloXPRows(), {{1, "user_current", 3, -1, 286, -1, 1'840, false}});
}

// Builds the full dashboard and the first-steps one for the same date. They share the user, the
// link and the partner code, while the second has no partner, connections or nudge candidates.
TEST(PreviewSampleData, socialDashboardsAtAPinnedDate)
{
    const Date now = pinnedNow();
    // The code was generated 85,980 seconds ago and expires in 420, which adds up to 86,400
    // seconds, a validity of one day with seven minutes left.
    const QuorvanePartnerCode code {.code = u"570264"_s,
        .generatedAt = now.addingSeconds(-85'980),
        .expiresAt = now.addingSeconds(420),
        .serverNow = now};
    EXPECT_EQ(Samples::makePartnerCode(now), code);
    // Both arguments are the moment the code was made for, so no time has passed and the full 420
    // seconds remain.
    EXPECT_EQ(code.remainingSeconds(now, now), 420);
    const QuorvaneSocialLink link {
        .slug = u"join-robin"_s, .url = QuorvaneHosts::productionWebsiteOriginString() + u"/join/join-robin"_s};

    const QuorvaneSocialDashboard social = Samples::makeSocialDashboard(now);
    EXPECT_EQ(social.currentUser, Samples::signedInUserProfile());
    EXPECT_EQ(social.socialLink, link);
    EXPECT_EQ(social.partnerCode, code);
    EXPECT_EQ(social.accountabilityPartner, Samples::partnerProfile());
    EXPECT_EQ(social.connections,
        (QList<QuorvaneSocialConnection> {{.id = u"conn_partner"_s, .profile = Samples::partnerProfile()},
            {.id = u"conn_friend"_s, .profile = Samples::friendProfile()}}));
    const Date reported = Date::fromUnixSeconds(1'797'300'000.0);
    // The partner's streak of 5 is the same as on the leaderboard below, so the two have to be
    // changed together.
    EXPECT_EQ(social.nudgeCandidates,
        (QList<QuorvaneSocialNudgeCandidate> {
            {.profile = Samples::partnerProfile(), .currentStreak = 5, .clientUpdatedAt = reported},
            {.profile = Samples::friendProfile(), .currentStreak = 12, .clientUpdatedAt = reported}}));
    const QuorvaneSocialLeaderboards &boards = social.leaderboards;
    // Streak rows leave the points and scored days out but carry the update time, the reverse of
    // the points tables, whose rows are undated.
    expectRows(boards.currentStreak, {{1, "user_current", 9, 9, -1, -1, -1, true}, {2, "user_partner", 5, 5, -1, -1, -1, true}});
    EXPECT_EQ(boards.sharedStreak, boards.currentStreak);
    EXPECT_EQ(boards.thisWeekXP, Samples::sampleFriendsWeeklyRows());
    EXPECT_EQ(boards.allTimeXP, Samples::sampleFriendsAllTimeRows());
    EXPECT_EQ(boards.globalThisWeekXP, Samples::sampleGlobalWeeklyRows());
    EXPECT_EQ(boards.globalAllTimeXP, Samples::sampleGlobalAllTimeRows());
    // The user count matches the three rows of the global tables.
    EXPECT_EQ(boards.globalUserCount, 3);
    EXPECT_EQ(boards.pages, std::nullopt);

    const QuorvaneSocialDashboard firstSteps = Samples::makeFirstStepsSocialDashboard(now);
    EXPECT_EQ(firstSteps.currentUser, Samples::signedInUserProfile());
    EXPECT_EQ(firstSteps.socialLink, link);
    EXPECT_EQ(firstSteps.partnerCode, code);
    EXPECT_EQ(firstSteps.accountabilityPartner, std::nullopt);
    EXPECT_TRUE(firstSteps.connections.isEmpty());
    EXPECT_TRUE(firstSteps.nudgeCandidates.isEmpty());
    // A single row for the user: the streak of 3 is the same as in the solo points row, which
    // serves both the weekly and the all-time table.
    expectRows(firstSteps.leaderboards.currentStreak, {{1, "user_current", 3, 3, -1, -1, -1, true}});
    EXPECT_TRUE(firstSteps.leaderboards.sharedStreak.isEmpty());
    EXPECT_EQ(firstSteps.leaderboards.thisWeekXP, Samples::sampleSoloXPRows());
    EXPECT_EQ(firstSteps.leaderboards.allTimeXP, Samples::sampleSoloXPRows());
    EXPECT_TRUE(firstSteps.leaderboards.globalThisWeekXP.isEmpty());
    EXPECT_TRUE(firstSteps.leaderboards.globalAllTimeXP.isEmpty());
    EXPECT_EQ(firstSteps.leaderboards.globalUserCount, 0);
    EXPECT_EQ(firstSteps.leaderboards.pages, std::nullopt);
}

// The kept samples are made once from the real time, so no date can be written down here. The
// partner code's server time reveals the moment used, and both dashboards must equal ones built
// for exactly that moment.
TEST(PreviewSampleData, keptSocialSamplesShareTheirFirstUse)
{
    const QuorvanePartnerCode &code = Samples::samplePartnerCode();
    // Compares addresses, not values: a second call has to return the same object, not an equal
    // new one.
    EXPECT_EQ(&code, &Samples::samplePartnerCode());
    EXPECT_EQ(Samples::sampleSocialDashboard(), Samples::makeSocialDashboard(code.serverNow));
    EXPECT_EQ(Samples::sampleFirstStepsSocialDashboard(), Samples::makeFirstStepsSocialDashboard(code.serverNow));
}

} // namespace preview_sample_data_test
} // namespace quorvane::testing
