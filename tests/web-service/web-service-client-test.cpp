/*
 * Drives the app's own API client against a running web service and compares what comes back with
 * figures worked out here. A test signs in one or more installations, changes something through
 * one of them, and reads the effect through the same or another one, by plain HTTP, or by SQL on
 * the service's database. The helpers at the top supply fixed dates, XP figures and one preset, so
 * that expected ranks and texts can be written out. Time comes from the fixture's clock, which
 * tests advance by hand; restarting the service in mid-test shows what survives in its database.
 */
#include "web-service-test-support.h"

#include "challenges/quorvane-accept-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "challenges/quorvane-pending-control-challenge-data.h"
#include "defaults/user-defaults.h"
#include "social/api/quorvane-partner-code-data.h"
#include "social/api/quorvane-social-accept-result.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"
#include "social/api/quorvane-social-hide-connection-data.h"
#include "social/api/quorvane-social-link-preview-data.h"
#include "social/api/quorvane-social-partner-data.h"
#include "social/leaderboards/quorvane-social-leaderboard-page-data.h"

#include "web-api/web-secure-random.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// The app's own reading of a preset, strict as the app is when it opens a challenge.
using Preset = QuorvaneControlChallengePresetV1;

// A Monday. The day keys used below, 2025-01-28 to 2025-01-30, fall in this week, while the
// 2025-01-20 used further down is the Monday before it, so figures stored under that key must not
// count as this week's.
const QString weekKey = u"2025-01-27"_s;

// Makes a new request on each call, so a value kept from an earlier call does not show later
// changes. The day asked for is the one after the last finalized day of the helpers below, and the
// week is the one they publish for. The installation must be signed in.
QuorvaneSocialDashboard dashboardOf(const AppInstallation &app)
{
    return awaitTask(app.service.loadSocialDashboard<QuorvaneSocialDashboardData>(
        QuorvaneSocialDashboardRequest {.platform = QuorvaneAccountAPIPlatform::Desktop,
            .currentWeekKey = weekKey,
            .currentDayKey = u"2025-01-30"_s},
        {}));
}

// Splits the week's XP over two days so that they add up to it even when it is odd: 1 becomes 0
// and 1, 300 becomes 150 and 150. The time in the value stays at its default; the tests pass the
// time of publication as a separate argument, and that is the one the boards are later seen to
// carry.
QuorvaneXPProjection projection(qint64 weekXP, qint64 allTimeXP)
{
    return QuorvaneXPProjection {.platform = QuorvanePlatform::Macos,
        .weekKey = weekKey,
        .currentWeekXP = weekXP,
        .allTimeXP = allTimeXP,
        .lastFinalizedDayKey = u"2025-01-29"_s,
        .recentDailyXP = {{u"2025-01-28"_s, weekXP / 2}, {u"2025-01-29"_s, weekXP - weekXP / 2}},
        .clientUpdatedAt = Date {}};
}

// The best streak is kept two above the current one, so it is never the smaller and the two cannot
// be mistaken for each other: a streak of 4 comes with a best of 6.
QuorvaneRuntimeSummary streakSummary(qint64 streak, QuorvaneRuntimeStreakPhase phase)
{
    QuorvaneRuntimeSummary summary;
    summary.currentStreak = streak;
    summary.bestStreak = streak + 2;
    summary.lastFinalizedDayKey = u"2025-01-29"_s;
    summary.streakPhase = phase;
    summary.activeControlCount = 1;
    return summary;
}

// Decoded from JSON with the client's own date coding, so the preset passes through the same
// strict reading as one that comes from the service. The window is in minutes after midnight: 1080
// is 18:00 and 1320 is 22:00. Each call builds an equal value, which lets a test compare a
// returned preset with a second call.
Preset challengePreset()
{
    return decodeValue<Preset>(
        Json::parse(R"({"version":1,"sourcePlatform":"macos","name":"Evenings","duration":"fromNowOn",
        "schedule":{"days":[2,3,4,5,6],"timeWindow":{"startMinutes":1080,"endMinutes":1320}},
        "targets":{"kind":"macos","domains":["video.example","news.example"]},
        "openingRule":{"kind":"blockedUnlessUnlocked"},"overrideMethod":"partnerCode",
        "overrideSettings":{"kind":"partnerCode"}})"),
        QuorvaneAccountAPIClient::decoder().dateCoding());
}

/// The connection of two signed-in installations, made by the second accepting the first one's invite link.
QuorvaneSocialAcceptResult connect(const AppInstallation &inviter, const AppInstallation &invited)
{
    // Both installations must be signed in already: the slug comes from the inviter's dashboard,
    // and the invited one accepts as its own account. The result is therefore the invited side's
    // view.
    const QString slug = dashboardOf(inviter).socialLink.slug;
    return awaitTask(invited.service.acceptSocialLink<QuorvaneSocialAcceptResult>(slug, {}));
}

std::optional<QString> reasonOf(const std::optional<QuorvaneAPIError> &error)
{
    // Gives nothing both when there was no such failure and when the failure carries no reason, so
    // comparing the result with an expected reason fails in either case instead of dereferencing
    // an empty optional.
    return error ? error->reason() : std::nullopt;
}

class WebServiceClient : public WebServiceFixture { };

TEST_F(WebServiceClient, browserSignInRedeemsASessionThatTheAccountEndpointsAccept)
{
    const AppInstallation app = installation();
    const QuorvaneAccountMeData account = signIn(app, "Kiri Tamsen", "kiri@example.com");
    // No account had this address before, so redeeming the sign-in also creates the account.
    EXPECT_TRUE(account.isNewUser);
    EXPECT_EQ(account.user.name, u"Kiri Tamsen"_s);
    EXPECT_EQ(account.user.email, u"kiri@example.com"_s);
    EXPECT_EQ(account.linkedProviders, QList {QuorvaneAccountProvider::Google});
    EXPECT_EQ(account.sessionProvider, QuorvaneAccountProvider::Google);

    // Reads the session back from the installation's store, since redeeming must leave there what
    // later requests send: the cookie, the account's id and a cached copy of the account.
    const QuorvaneAccountSessionSnapshot stored = awaitTask(app.store->load());
    ASSERT_TRUE(stored.cookieHeader);
    // The size check below follows from this prefix: sizeof counts the closing null, hence the
    // minus one, which leaves 17 characters. 32 random bytes take 43 characters without padding,
    // as 256 / 6 rounds up to 43, so the whole header is 60 long.
    EXPECT_TRUE(stored.cookieHeader->startsWith(u"quorvane_session="_s));
    // 256 random bits in unpadded Base64url.
    EXPECT_EQ(stored.cookieHeader->size(), qsizetype(sizeof "quorvane_session=") - 1 + 43);
    EXPECT_EQ(stored.accountID, account.user.id);
    EXPECT_EQ(stored.cachedAccount, account);

    const QuorvaneAccountMeData me = awaitTask(app.service.fetchCurrentAccount({}));
    EXPECT_EQ(me.user, account.user);
    // Being new belongs to the sign-in that created the account; a later fetch of the same account
    // no longer says so.
    EXPECT_FALSE(me.isNewUser);

    // The same address, written in another case, signs into the same account from a second installation; linking
    // Apple there adds it to the account.
    const AppInstallation second = installation();
    const QuorvaneAccountMeData again = signIn(second, "Kiri", "KIRI@example.com");
    EXPECT_EQ(again.user.id, account.user.id);
    EXPECT_FALSE(again.isNewUser);
    // Linking takes three steps in this order: the client starts and gets a URL and a state, the
    // browser completes the sign-in at that URL, and the client redeems the state. Redeeming
    // before the browser is done would have nothing to redeem.
    const QuorvaneDesktopAuthStartData link = awaitTask(second.service.startDesktopAuth(
        QuorvaneAccountProvider::Apple, QuorvaneDesktopAuthOperation::Link, std::nullopt, {}));
    // Given in lower case, while this installation signed in with capitals; the link has to land
    // on the account of the session that started it.
    ASSERT_FALSE(m_web.completeSignIn(link.authorizationURL, "Kiri", "kiri@example.com", "apple").empty());
    const QuorvaneAccountMeData linked = awaitTask(second.service.redeemDesktopAuth(link.state, std::nullopt, {}));
    EXPECT_EQ(linked.linkedProviders, (QList {QuorvaneAccountProvider::Google, QuorvaneAccountProvider::Apple}));
    // The account now has both providers, but a session names the one it was last redeemed with,
    // so this one changes from Google to Apple.
    EXPECT_EQ(linked.sessionProvider, QuorvaneAccountProvider::Apple);

    // The redeemed state was used up.
    const auto replayed
        = awaitFailure<QuorvaneAPIError>(second.service.redeemDesktopAuth(link.state, std::nullopt, {}));
    // Stops here if the second redemption succeeded, because the next line dereferences the error.
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->code(), u"invalid_state"_s);
}

TEST_F(WebServiceClient, signOutEndsTheSessionAndPushDevicesFollowTheAccount)
{
    const AppInstallation app = signedIn("Kiri", "kiri@example.com");
    // Neither call returns anything that is compared. Token, platform and environment are the same
    // in both, so the second call addresses the registration the first one made.
    awaitTask(app.service.registerPushNotificationDevice(
        u"device-token"_s, QuorvaneAccountAPIPlatform::Desktop, QuorvanePushNotificationEnvironment::Production, {}));
    awaitTask(app.service.unregisterPushNotificationDevice(
        u"device-token"_s, QuorvaneAccountAPIPlatform::Desktop, QuorvanePushNotificationEnvironment::Production, {}));
    // Gives the defaults a folder of their own, so that recording the acquisition does not touch
    // the settings of whoever runs the tests. It is declared before the defaults and so outlives
    // them.
    QTemporaryDir defaultsFolder;
    UserDefaults defaults(u"web-service-client-test"_s, defaultsFolder.path());
    const QString accountID = *awaitTask(app.store->load()).accountID;
    awaitTask(app.service.recordAcquisition(accountID, QuorvanePlatform::Macos, std::nullopt, true, defaults, {}));

    // Has to be taken before signing out, which empties the store; afterwards there would be no
    // cookie left to try.
    const std::string cookie = cookieOf(app);
    awaitTask(app.service.signOut({}, {}));
    const QuorvaneAccountSessionSnapshot after = awaitTask(app.store->load());
    EXPECT_FALSE(after.cookieHeader);
    EXPECT_FALSE(after.accountID);

    // Sends the old cookie by hand, since the signed-out client no longer has it. The 401 shows
    // that the service itself ended the session; an empty store alone would only show that the app
    // forgot it.
    httplib::Client client = http();
    const httplib::Result me = client.Get("/api/v1/account/me", {{"Cookie", cookie}});
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 401);
}

TEST_F(WebServiceClient, publishedProgressRanksFriendsAndEveryone)
{
    const AppInstallation kiri = signedIn("Kiri", "kiri@example.com");
    const AppInstallation ana = signedIn("Ana", "ana@example.com");
    const AppInstallation stranger = signedIn("Stranger", "stranger@example.com");
    (void)connect(kiri, ana);
    // Dereferences the stored id, so it may be used only for an installation that is signed in.
    const auto idOf = [](const AppInstallation &app) { return *awaitTask(app.store->load()).accountID; };
    // Taken once and used for the three projections and the streak, so the later publication, 60
    // seconds earlier, is older than what Kiri already has.
    const Date now = m_web.clock().now();

    // The figures put each board in a different order. This week Ana has 300, the stranger 200 and
    // Kiri 120; over all time the stranger has 5000, Kiri 900 and Ana 400.
    awaitTask(kiri.service.publishXPProjection(projection(120, 900), now, idOf(kiri), {}));
    awaitTask(ana.service.publishXPProjection(projection(300, 400), now, idOf(ana), {}));
    awaitTask(stranger.service.publishXPProjection(projection(200, 5000), now, idOf(stranger), {}));
    // Only Ana publishes a streak, and hers is in its grace phase. That makes her the one person
    // Kiri is invited to nudge below, and puts her ahead of Kiri, who has published none but is
    // still listed on the streak board.
    EXPECT_TRUE(awaitTask(ana.service.publishStreak(
        streakSummary(4, QuorvaneRuntimeStreakPhase::Grace), QuorvaneAccountAPIPlatform::Desktop, now, idOf(ana), {})));
    // An older publication does not roll the figures back.
    awaitTask(kiri.service.publishXPProjection(projection(1, 1), now.addingSeconds(-60), idOf(kiri), {}));

    const QuorvaneSocialDashboard dashboard = dashboardOf(kiri);
    // Turns rows into texts such as "Ana:1", so that one comparison checks who is listed, in which
    // order and with which rank.
    const auto names = [](const QList<QuorvaneSocialLeaderboardRow> &rows) {
        QStringList names;
        for (const QuorvaneSocialLeaderboardRow &row : rows)
            names.append(u"%1:%2"_s.arg(row.profile.name).arg(row.rank));
        return names;
    };
    // The stranger's 200 would come between the two, so the absence of that name shows that the
    // friends' board holds just the viewer and the connected account.
    EXPECT_EQ(names(dashboard.leaderboards.thisWeekXP), (QStringList {u"Ana:1"_s, u"Kiri:2"_s}));
    // This order also proves that the older publication was ignored: had Kiri's all-time XP
    // dropped to 1, Ana's 400 would come first.
    EXPECT_EQ(names(dashboard.leaderboards.allTimeXP), (QStringList {u"Kiri:1"_s, u"Ana:2"_s}));
    EXPECT_EQ(names(dashboard.leaderboards.globalAllTimeXP), (QStringList {u"Stranger:1"_s, u"Kiri:2"_s, u"Ana:3"_s}));
    EXPECT_EQ(names(dashboard.leaderboards.currentStreak), (QStringList {u"Ana:1"_s, u"Kiri:2"_s}));
    EXPECT_EQ(dashboard.leaderboards.globalUserCount, 3);
    ASSERT_TRUE(dashboard.leaderboards.pages);
    // A board comes both as a plain list and as a page; the two must hold the same rows.
    EXPECT_EQ(dashboard.leaderboards.pages->friendsThisWeekXP.rows(), dashboard.leaderboards.thisWeekXP);
    // The newest time among the published figures, which is the argument given to the client and
    // not the default time inside the projection.
    EXPECT_EQ(dashboard.leaderboards.pages->globalThisWeekXP.latestClientUpdatedAt, now);
    ASSERT_EQ(dashboard.nudgeCandidates.size(), 1);
    EXPECT_EQ(dashboard.nudgeCandidates.front().profile.name, u"Ana"_s);
    EXPECT_EQ(dashboard.nudgeCandidates.front().currentStreak, 4);
    ASSERT_EQ(dashboard.connections.size(), 1);
    EXPECT_EQ(dashboard.connections.front().profile.name, u"Ana"_s);
    EXPECT_EQ(dashboard.currentUser.name, u"Kiri"_s);
    EXPECT_TRUE(dashboard.socialLink.url.startsWith(m_web.origin() + u"/join/"_s));
}

TEST_F(WebServiceClient, leaderboardPagesFetchTheRowsBehindAGap)
{
    QList<AppInstallation> people;
    // Figures fall from 1200 to 100 in steps of 100, so nobody ties and the rank is the index plus
    // one: the person at index 7 has 500 XP and is eighth.
    for (int index = 0; index < 12; ++index) {
        const std::string name = "Person " + std::to_string(10 + index);
        people.append(signedIn(name, "person" + std::to_string(index) + "@example.com"));
        const QString id = *awaitTask(people.back().store->load()).accountID;
        awaitTask(people.back().service.publishXPProjection(
            projection(100 * (12 - index), 100 * (12 - index)), m_web.clock().now(), id, {}));
    }
    // The eighth of twelve sees the top three, a gap, three rows around itself and a gap; the plain list of the
    // board names no one else either.
    const QuorvaneSocialLeaderboards boards = dashboardOf(people[7]).leaderboards;
    const QuorvaneSocialLeaderboardPage page = boards.pages->globalAllTimeXP;
    EXPECT_EQ(boards.globalAllTimeXP, page.rows());
    EXPECT_EQ(boards.globalThisWeekXP, boards.pages->globalThisWeekXP.rows());
    EXPECT_EQ(boards.globalUserCount, 12);
    QStringList shown;
    // An item holds either a row or a gap, and the gap is read only when there is no row. A row is
    // noted as its rank and a gap as the ranks it hides, which keeps the order of both in one
    // list.
    for (const QuorvaneSocialLeaderboardItem &item : page.items)
        shown.append(item.row() ? QString::number(item.row()->rank)
                                : u"gap %1-%2"_s.arg(item.gap()->firstRank).arg(item.gap()->lastRank));
    EXPECT_EQ(shown, (QStringList {u"1"_s, u"2"_s, u"3"_s, u"gap 4-6"_s, u"7"_s, u"8"_s, u"9"_s, u"gap 10-12"_s}));

    // Each of the two gaps hides exactly three ranks, 4 to 6 and 10 to 12, which is why three
    // consecutive ranks are expected for both.
    for (const QuorvaneSocialLeaderboardGap &gap : page.gaps()) {
        SCOPED_TRACE(gap.firstRank);
        // The cursor is the only thing sent to fetch the hidden rows, so a gap without one could
        // not be opened.
        ASSERT_TRUE(gap.cursor);
        const QuorvaneSocialLeaderboardPage fetched
            = awaitTask(people[7].service.loadLeaderboardPage<QuorvaneSocialLeaderboardPageData>(*gap.cursor, {}));
        QList<qint64> ranks;
        for (const QuorvaneSocialLeaderboardRow &row : fetched.rows())
            ranks.append(row.rank);
        EXPECT_EQ(ranks, (QList<qint64> {gap.firstRank, gap.firstRank + 1, gap.firstRank + 2}));
        // Three rows fit in one answer, so nothing may remain hidden. Gaps too long for that are
        // left to the test that walks through them.
        EXPECT_TRUE(fetched.gaps().isEmpty());
    }
}

TEST_F(WebServiceClient, globalBoardsWalkedThroughTheirGapsHoldEveryAccountOnceInRankOrder)
{
    // The viewer has no XP this week but 2600 over all time, so it stands in different places on
    // the two boards, and the page built around it leaves different gaps.
    const AppInstallation viewer = signedIn("Viewer", "viewer@example.com");
    const QString viewerID = *awaitTask(viewer.store->load()).accountID;
    awaitTask(viewer.service.publishXPProjection(projection(0, 2600), m_web.clock().now(), viewerID, {}));

    // Holds the figures a board should show, which are not always those stored: XP of a past week
    // counts as 0 for this week.
    struct Account {
        QString id;
        QString name;
        qint64 weekXP;
        qint64 allTimeXP;
    };
    // The viewer is on the boards too. With the 130 accounts inserted below, 131 are expected.
    QList<Account> accounts {{viewerID, u"Viewer"_s, 0, 2600}};
    // Names repeat so that equal figures fall back to the id; some accounts have no XP at all, some only a past
    // week's, and a deleted account is on no board.
    std::string sql = "BEGIN; INSERT INTO accounts (id, name, created_at, deleted_at) VALUES ('gone', '', 0, 1);";
    // The statements are gathered in one string and run as one transaction, so the service sees
    // either none of the accounts or all of them. Ids are padded to three digits, as in
    // account-007, so their order as text is also their order by number. Names repeat after 40, so
    // account-000 and account-040 are both Person 0; neither has XP, and only the id can order
    // them.
    for (int index = 0; index < 130; ++index) {
        const Account account {u"account-%1"_s.arg(index, 3, 10, QChar(u'0')), u"Person %1"_s.arg(index % 40),
            index * 37 % 50 * 10, index * 13 % 400 * 10};
        // Multiples of five get no projection row at all, which makes 26 of the 130. They must
        // still be listed, with 0 on both boards.
        const bool hasXP = index % 5 != 0;
        // Multiples of three have their XP stored under the week before. Account 6, for example,
        // is stored with 220 for the week and 780 over all time; this week's board must give it 0
        // and the all-time board 780.
        const bool isThisWeek = index % 3 != 0;
        sql += "INSERT INTO accounts (id, name, created_at) VALUES ('" + account.id.toStdString() + "', '"
            + account.name.toStdString() + "', 0);";
        if (hasXP) {
            // Names no columns, so the values depend on the number and order of the columns in
            // xp_projections. A column added to that table has to be added here as well.
            sql += "INSERT INTO xp_projections VALUES ('" + account.id.toStdString() + "', '{}', '"
                + (isThisWeek ? weekKey.toStdString() : "2025-01-20") + "', " + std::to_string(account.weekXP) + ", "
                + std::to_string(account.allTimeXP) + ", 0);";
        }
        // Records what the boards should say and not what was inserted, so both missing and
        // outdated figures become 0 here.
        accounts.append(
            {account.id, account.name, hasXP && isThisWeek ? account.weekXP : 0, hasXP ? account.allTimeXP : 0});
    }
    (void)runSQL(m_web.databasePath(), sql + "COMMIT;");

    // Works out a whole board from the list above, independently of the service. The pointer to
    // member chooses the figure, so one function serves both boards.
    const auto expected = [&](qint64 Account::*figure) {
        QList<Account> ordered = accounts;
        // Negating the figure puts the highest first while name and id still ascend, so one tuple
        // comparison gives the full order. The id is unique, which leaves no two accounts equal.
        std::sort(ordered.begin(), ordered.end(), [&](const Account &left, const Account &right) {
            return std::tuple(-(left.*figure), left.name, left.id) < std::tuple(-(right.*figure), right.name, right.id);
        });
        QStringList lines;
        for (const Account &account : ordered) {
            // A rank is one more than the number of accounts with a higher figure, so equal
            // figures share a rank and the next one skips. Over all time 105 accounts have XP; the
            // other 26 all get rank 106, though they fill places 106 to 131.
            const auto above = std::count_if(accounts.cbegin(), accounts.cend(),
                [&](const Account &other) { return other.*figure > account.*figure; });
            lines.append(u"%1 %2"_s.arg(above + 1).arg(account.id));
        }
        return lines;
    };
    // Every gap is fetched and merged as the app does it, until none is left.
    const auto walked = [&](QuorvaneSocialLeaderboardPage page) {
        // Each pass replaces the first gap with its rows and, where the answer was not complete, a
        // shorter gap behind them. The page is a copy of its own, so merging leaves the
        // dashboard's page as it was.
        while (!page.gaps().isEmpty()) {
            // Kept as a copy because replaceGap changes the page the gap was taken from, while its
            // figures are still needed.
            const QuorvaneSocialLeaderboardGap gap = page.gaps().front();
            SCOPED_TRACE(gap.firstRank);
            const QuorvaneSocialLeaderboardPage fetched
                = awaitTask(viewer.service.loadLeaderboardPage<QuorvaneSocialLeaderboardPageData>(
                    gap.cursor.value_or(QString()), {}));
            // Rows received plus rows still hidden must make up the gap. If a gap of 100 were
            // answered with 40 rows, a further gap of 60 would have to follow.
            qint64 rowCount = fetched.rows().size();
            for (const QuorvaneSocialLeaderboardGap &further : fetched.gaps())
                rowCount += further.hiddenRowCount;
            EXPECT_EQ(rowCount, gap.hiddenRowCount);
            // QList::value gives a default row when the list is empty, so an empty answer fails
            // the expectation instead of reading past the end.
            EXPECT_EQ(fetched.rows().value(0).rank, gap.firstRank);
            // The answer must end where the gap ended: at its last row if it is complete,
            // otherwise at the end of its last remaining gap. This compares ranks, which ties make
            // differ from places, so it does not replace the row count above.
            EXPECT_EQ(fetched.gaps().isEmpty() ? fetched.rows().value(fetched.rows().size() - 1).rank
                                               : fetched.gaps().back().lastRank,
                gap.lastRank);
            // Leaves the loop when nothing was gained; otherwise the same gap would stay at the
            // front and be fetched without end.
            if (!page.replaceGap(gap, fetched) || fetched.rows().isEmpty()) {
                ADD_FAILURE() << "the gap's rows were not merged";
                break;
            }
        }
        QStringList lines;
        // Written with ids and not names, because several accounts share a name and a swap between
        // them would go unnoticed.
        for (const QuorvaneSocialLeaderboardRow &row : page.rows())
            lines.append(u"%1 %2"_s.arg(row.rank).arg(row.profile.id));
        return lines;
    };
    const QuorvaneSocialLeaderboards boards = dashboardOf(viewer).leaderboards;
    ASSERT_TRUE(boards.pages);
    // Counts the accounts without XP but not the deleted one, which was never added to the list.
    EXPECT_EQ(boards.globalUserCount, accounts.size());
    EXPECT_EQ(walked(boards.pages->globalThisWeekXP), expected(&Account::weekXP));
    EXPECT_EQ(walked(boards.pages->globalAllTimeXP), expected(&Account::allTimeXP));
}

TEST_F(WebServiceClient, partnerCodesUnlockFor24HoursAndThePartnerIsSetAndCleared)
{
    const AppInstallation kiri = signedIn("Kiri", "kiri@example.com");
    const AppInstallation partner = signedIn("Pat", "pat@example.com");
    // Pat is the inviter here, so the accepted result, seen from Kiri's side, names Pat.
    const QuorvaneSocialAcceptResult accepted = connect(partner, kiri);
    EXPECT_FALSE(accepted.alreadyConnected);
    EXPECT_TRUE(accepted.shouldPromptAccountabilityPartner);
    EXPECT_EQ(accepted.inviter.name, u"Pat"_s);
    const QString partnerID = accepted.inviter.id;
    // Pat had no partner: whoever accepts the invite becomes theirs, which the app's partner invite waits for.
    ASSERT_TRUE(dashboardOf(partner).accountabilityPartner);
    EXPECT_EQ(dashboardOf(partner).accountabilityPartner->name, u"Kiri"_s);

    // Expects the code to be refused for Kiri and gives the reason alone, since the reason tells
    // the app what to ask for next.
    const auto refusalReason = [&](const QString &code) {
        return reasonOf(awaitFailure<QuorvaneAPIError>(kiri.service.validatePartnerCode(code, {})));
    };
    // No code has been issued and Kiri has no partner yet. The missing partner is reported, not a
    // wrong code.
    EXPECT_EQ(refusalReason(u"123456"_s), u"partner_required"_s);

    const auto chosen = awaitTask(kiri.service.setAccountabilityPartner<QuorvaneSocialPartnerData>(partnerID, {}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, partnerID);
    // The choice is read back through the dashboard, which shows that the service stored it and
    // did not merely echo it.
    EXPECT_EQ(dashboardOf(kiri).accountabilityPartner, chosen);

    // Shown at 9:00, the code still unlocks at 17:00, as often as it is entered, on every device of its owner and
    // after the service restarts; it ends 24 hours after it was issued.
    const QuorvanePartnerCode code = awaitTask(partner.service.loadPartnerCode<QuorvanePartnerCodeData>({}));
    EXPECT_EQ(code.code.size(), 6);
    EXPECT_TRUE(std::all_of(code.code.begin(), code.code.end(), [](QChar c) { return c.isDigit(); }));
    EXPECT_EQ(code.expiresAt.secondsSince(code.generatedAt), 24.0 * 60 * 60);
    EXPECT_EQ(code.serverNow, m_web.clock().now());
    EXPECT_EQ(dashboardOf(partner).partnerCode, code);
    // Entered for the first time. The same code is accepted twice more below, so a successful use
    // must not consume it.
    awaitTask(kiri.service.validatePartnerCode(code.code, {}));
    m_web.clock().advance(8.0 * 60 * 60);
    awaitTask(kiri.service.validatePartnerCode(code.code, {}));
    // Both people sign in anew afterwards, which also makes Kiri's next attempt come from a
    // different installation than the first two.
    m_web.restart();
    const AppInstallation kiriAgain = signedIn("Kiri", "kiri@example.com");
    const AppInstallation partnerAgain = signedIn("Pat", "pat@example.com");
    const QuorvanePartnerCode shownAgain = awaitTask(partnerAgain.service.loadPartnerCode<QuorvanePartnerCodeData>({}));
    EXPECT_EQ(shownAgain.code, code.code);
    EXPECT_EQ(shownAgain.expiresAt, code.expiresAt);
    awaitTask(kiriAgain.service.validatePartnerCode(code.code, {}));
    // With the 8 hours before, the clock now stands exactly 24 hours after the issue, at expiresAt
    // itself. The code must already be refused at that instant, so the end is not part of its
    // lifetime.
    m_web.clock().advance(16.0 * 60 * 60);
    EXPECT_EQ(reasonOf(awaitFailure<QuorvaneAPIError>(kiriAgain.service.validatePartnerCode(code.code, {}))),
        u"partner_code_invalid_or_expired"_s);
    // Loading after the end issues a new code dated now, whereas loading within the 24 hours, as
    // above, returned the same one.
    const QuorvanePartnerCode next = awaitTask(partnerAgain.service.loadPartnerCode<QuorvanePartnerCodeData>({}));
    EXPECT_EQ(next.generatedAt, m_web.clock().now());
    awaitTask(kiriAgain.service.validatePartnerCode(next.code, {}));

    // Hiding the connection keeps the choice but ends what it allows.
    const QuorvaneSocialAcceptedConnection hidden
        = awaitTask(partnerAgain.service.hideConnection<QuorvaneSocialHideConnectionData>(accepted.connection.id, {}));
    EXPECT_EQ(hidden.status, QuorvaneSocialConnectionStatus::Hidden);
    EXPECT_EQ(hidden.hiddenAt, m_web.clock().now());
    // Differs from the first refusal: a partner is still chosen, but the connection to them is no
    // longer active. Here too the code itself is not what is reported.
    EXPECT_EQ(reasonOf(awaitFailure<QuorvaneAPIError>(kiriAgain.service.validatePartnerCode(u"123456"_s, {}))),
        u"partner_requires_active_connection"_s);
    EXPECT_TRUE(dashboardOf(kiriAgain).connections.isEmpty());

    // Passing no id clears the choice, and the empty answer confirms it.
    EXPECT_EQ(awaitTask(kiriAgain.service.setAccountabilityPartner<QuorvaneSocialPartnerData>(std::nullopt, {})),
        std::nullopt);
    EXPECT_FALSE(dashboardOf(kiriAgain).accountabilityPartner);

    // Asked by an installation that has not signed in, so the preview of an invite link must work
    // without a session. The id is compared with the one from before the restart.
    const QuorvaneSocialLinkPreview preview
        = awaitTask(installation().service.previewSocialLink<QuorvaneSocialLinkPreviewData>(
            dashboardOf(partnerAgain).socialLink.slug, {}));
    EXPECT_EQ(preview.inviter.id, partnerID);
}

TEST_F(WebServiceClient, partnerCodesAreKeyedDigestsAndCodesKeptInEarlierFormsWorkUntilUsed)
{
    const AppInstallation kiri = signedIn("Kiri", "kiri@example.com");
    const AppInstallation pat = signedIn("Pat", "pat@example.com");
    const QuorvaneSocialAcceptResult accepted = connect(pat, kiri);
    (void)awaitTask(kiri.service.setAccountabilityPartner<QuorvaneSocialPartnerData>(accepted.inviter.id, {}));
    // Loading is what issues the code and writes its row, so it has to come before the database is
    // read.
    const QuorvanePartnerCode code = awaitTask(pat.service.loadPartnerCode<QuorvanePartnerCodeData>({}));
    const QString stored
        = QString::fromStdString(runSQL(m_web.databasePath(), "SELECT code_digest FROM partner_codes"));
    // Neither the code nor its plain digest: trying all million codes against the database alone finds nothing.
    EXPECT_TRUE(stored.startsWith(u"hmac-sha256:"_s)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(WebSecureRandom::digest(code.code)));
    // Searches both the digest and the seed for the six digits, so that neither column gives the
    // code away. The count comes back as text.
    EXPECT_EQ(runSQL(m_web.databasePath(),
                  "SELECT count(*) FROM partner_codes WHERE code_digest LIKE '%" + code.code.toStdString()
                      + "%' OR code_seed LIKE '%" + code.code.toStdString() + "%'"),
        "0");
    const QFileInfo key(QDir(m_web.dataDirectory()).filePath(u"quorvane-web.key"_s));
    ASSERT_TRUE(key.isFile());
    // Qt reports the owner's rights and also those of the user running the program. The latter are
    // masked out; what remains must be exactly read and write for the owner, so any right for
    // group or others fails here.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Databases of earlier versions: the first kept the code in the clear, the next as its unsalted SHA-256.
    const std::string plainDigest = WebSecureRandom::digest(code.code).toStdString();
    // Each entry holds the SQL that takes the current schema back to an earlier one. The lower
    // user_version is what makes the service upgrade the file when it next opens it.
    const struct {
        const char *name;
        std::string downgrade;
    } forms[] = {
        {"in the clear",
            "DROP INDEX connections_by_second_member; DROP INDEX accounts_on_boards; DROP INDEX "
            "xp_projections_by_week; "
            "DROP INDEX xp_projections_by_all_time; DROP INDEX xp_projections_by_report; DROP INDEX "
            "streaks_by_report; ALTER TABLE partner_codes RENAME COLUMN code_digest TO code; "
            "UPDATE partner_codes SET code = '"
                + code.code.toStdString() + "'; PRAGMA user_version = 1;"},
        {"as an unsalted digest",
            "UPDATE partner_codes SET code_digest = '" + plainDigest + "'; PRAGMA user_version = 3;"},
    };
    // The second pass starts from the database that the first one had upgraded, so the legacy
    // table is there again to be dropped. The row is inserted with 'x' as its digest, which both
    // forms overwrite. It keeps the original times, and the clock has not moved, so the old code
    // has not expired.
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        (void)runSQL(m_web.databasePath(),
            "DELETE FROM legacy_partner_codes; DROP TABLE legacy_partner_codes; DELETE FROM partner_codes; "
            "INSERT INTO partner_codes (account_id, code_digest, generated_at, expires_at) VALUES ('"
                + accepted.inviter.id.toStdString() + "', 'x', "
                + std::to_string(code.generatedAt.secondsSinceReference()) + ", "
                + std::to_string(code.expiresAt.secondsSinceReference())
                + "); ALTER TABLE partner_codes DROP COLUMN code_seed; " + form.downgrade);
        // Opening the downgraded file runs the upgrade.
        m_web.restart();
        const AppInstallation kiriAgain = signedIn("Kiri", "kiri@example.com");
        // Both forms end up as the same plain digest in the legacy table: a code kept in the clear
        // is digested on the way, and one already digested is moved as it is.
        EXPECT_EQ(runSQL(m_web.databasePath(), "SELECT code_digest FROM legacy_partner_codes"), plainDigest);
        // The old code unlocks once, as codes did then; the owner is shown a keyed code of the new kind.
        awaitTask(kiriAgain.service.validatePartnerCode(code.code, {}));
        EXPECT_EQ(runSQL(m_web.databasePath(), "SELECT count(*) FROM legacy_partner_codes"), "0");
        const QuorvanePartnerCode fresh
            = awaitTask(signedIn("Pat", "pat@example.com").service.loadPartnerCode<QuorvanePartnerCodeData>({}));
        // The new code is random and may happen to equal the old one. It would then rightly be
        // accepted, so the refusal is expected only when the two differ.
        if (fresh.code != code.code) {
            EXPECT_EQ(reasonOf(awaitFailure<QuorvaneAPIError>(kiriAgain.service.validatePartnerCode(code.code, {}))),
                u"partner_code_invalid_or_expired"_s);
        }
        awaitTask(kiriAgain.service.validatePartnerCode(fresh.code, {}));
    }
}

TEST_F(WebServiceClient, acceptingOnesOwnLinkOrAHiddenConnectionIsRefusedWithTheAppsReasons)
{
    const AppInstallation kiri = signedIn("Kiri", "kiri@example.com");
    const AppInstallation pat = signedIn("Pat", "pat@example.com");
    const QuorvaneSocialAcceptResult accepted = connect(pat, kiri);
    // Pat's link and challenge are both obtained before Kiri hides the connection, so the requests
    // below use slugs that exist and are refused for who is asking.
    const QString patsLink = dashboardOf(pat).socialLink.slug;
    const QString patsChallenge
        = awaitTask(pat.service.createControlChallenge<QuorvaneControlChallengeDataOf<Preset>>(challengePreset(), {}))
              .link.slug;
    (void)awaitTask(kiri.service.hideConnection<QuorvaneSocialHideConnectionData>(accepted.connection.id, {}));

    // The four requests run here, in the order written, while the array is being filled; the loop
    // below only compares their errors. They must therefore stay after the hiding above.
    const struct {
        const char *name;
        std::optional<QuorvaneAPIError> error;
        const char *reason;
    } cases[] = {
        {"one's own link",
            awaitFailure<QuorvaneAPIError>(pat.service.acceptSocialLink<QuorvaneSocialAcceptResult>(patsLink, {})),
            "social_link_owner"},
        {"one's own challenge",
            awaitFailure<QuorvaneAPIError>(
                pat.service.acceptControlChallenge<QuorvaneAcceptControlChallengeDataOf<Preset>>(patsChallenge, {})),
            "control_challenge_owner"},
        {"the link of a hidden person",
            awaitFailure<QuorvaneAPIError>(kiri.service.acceptSocialLink<QuorvaneSocialAcceptResult>(patsLink, {})),
            "social_connection_hidden"},
        {"the challenge of a hidden person",
            awaitFailure<QuorvaneAPIError>(
                kiri.service.acceptControlChallenge<QuorvaneAcceptControlChallengeDataOf<Preset>>(patsChallenge, {})),
            "social_connection_hidden"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.error);
        // The code is the same for all four, so only the reason lets the app tell them apart.
        EXPECT_EQ(c.error->code(), u"forbidden"_s);
        EXPECT_EQ(c.error->reason(), QString::fromLatin1(c.reason));
    }
    // Nothing came back: the connection stays hidden and no challenge waits.
    EXPECT_TRUE(dashboardOf(kiri).connections.isEmpty());
    EXPECT_TRUE(dashboardOf(pat).connections.isEmpty());
    EXPECT_EQ(awaitTask(kiri.service.claimPendingControlChallenge<QuorvanePendingControlChallengeDataOf<Preset>>({})),
        std::nullopt);
}

TEST_F(WebServiceClient, challengesAreCreatedPreviewedAcceptedAndClaimedOnce)
{
    const AppInstallation challenger = signedIn("Kiri", "kiri@example.com");
    const AppInstallation friendApp = signedIn("Ana", "ana@example.com");

    const QuorvaneControlChallengePreviewOf<Preset> created = awaitTask(
        challenger.service.createControlChallenge<QuorvaneControlChallengeDataOf<Preset>>(challengePreset(), {}));
    EXPECT_EQ(created.link.slug.size(), 12);
    EXPECT_EQ(created.link.url, m_web.origin() + u"/challenge/"_s + created.link.slug);
    EXPECT_EQ(created.challenger.name, u"Kiri"_s);
    // The preset went to the service as JSON and came back decoded, so equality shows that no part
    // of it was lost on the way.
    EXPECT_EQ(created.preset, challengePreset());
    EXPECT_EQ(created.summary.name, u"Evenings"_s);
    // Written by the service from the preset: days 2 to 6 are shown as Monday to Friday, and
    // minutes 1080 and 1320 as 18:00 and 22:00.
    EXPECT_EQ(created.summary.details,
        (QStringList {u"Limits video.example, news.example"_s, u"Mon, Tue, Wed, Thu, Fri, 18:00 to 22:00"_s}));

    // An installation without a session sees the same preview that the challenger got on creating
    // it.
    EXPECT_EQ(awaitTask(installation().service.previewControlChallenge<QuorvaneControlChallengeDataOf<Preset>>(
                  created.link.slug, {})),
        created);
    // Nothing waits before the challenge is accepted, so what is claimed later can only come from
    // accepting it.
    EXPECT_EQ(
        awaitTask(friendApp.service.claimPendingControlChallenge<QuorvanePendingControlChallengeDataOf<Preset>>({})),
        std::nullopt);

    const auto accepted = awaitTask(
        friendApp.service.acceptControlChallenge<QuorvaneAcceptControlChallengeDataOf<Preset>>(created.link.slug, {}));
    EXPECT_EQ(accepted.challenge, created);
    EXPECT_FALSE(accepted.alreadyConnected);
    // Accepting a challenge also connects the two people, with the challenger as the inviter.
    EXPECT_EQ(accepted.connection.inviterUserId, created.challenger.id);
    EXPECT_EQ(
        awaitTask(friendApp.service.claimPendingControlChallenge<QuorvanePendingControlChallengeDataOf<Preset>>({})),
        created);
    // The first claim took the challenge away, so an app that asks again does not open it twice.
    EXPECT_EQ(
        awaitTask(friendApp.service.claimPendingControlChallenge<QuorvanePendingControlChallengeDataOf<Preset>>({})),
        std::nullopt);
}

TEST_F(WebServiceClient, accountDeletionForgetsTheAccountEverywhere)
{
    const AppInstallation kiri = signedIn("Kiri", "kiri@example.com");
    // A second session of the same account, used to see what a device learns when the account is
    // deleted on another one.
    const AppInstallation kiriElsewhere = signedIn("Kiri", "kiri@example.com");
    const AppInstallation ana = signedIn("Ana", "ana@example.com");
    (void)connect(kiri, ana);
    const QString kiriID = *awaitTask(kiri.store->load()).accountID;
    (void)awaitTask(kiri.service.createControlChallenge<QuorvaneControlChallengeDataOf<Preset>>(challengePreset(), {}));

    const QuorvaneAccountDeletionResult deleted = awaitTask(kiri.service.deleteAccount({}, std::nullopt, {}));
    EXPECT_TRUE(deleted.localSessionCleared);
    EXPECT_FALSE(awaitTask(kiri.store->load()).cookieHeader);

    const auto elsewhere = awaitFailure<QuorvaneAPIError>(kiriElsewhere.service.fetchCurrentAccount({}));
    ASSERT_TRUE(elsewhere);
    // The code says that the account is gone, which the app can tell apart from a session that
    // merely ended.
    EXPECT_EQ(elsewhere->code(), u"account_deleted"_s);
    const QuorvaneSocialDashboard anas = dashboardOf(ana);
    EXPECT_TRUE(anas.connections.isEmpty());
    // Nobody has published XP in this test, yet accounts without XP are listed too, so a deleted
    // account that was kept would show up here.
    for (const QuorvaneSocialLeaderboardRow &row : anas.leaderboards.globalAllTimeXP)
        EXPECT_NE(row.profile.id, kiriID);

    // The same address no longer leads to the old account: it gets a new one with a new id.
    const QuorvaneAccountMeData fresh = signIn(installation(), "Kiri", "kiri@example.com");
    EXPECT_TRUE(fresh.isNewUser);
    EXPECT_NE(fresh.user.id, kiriID);
}

} // namespace
} // namespace quorvane::testing
