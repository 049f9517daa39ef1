/*
 * Runs the social model against a fake web API and a manual clock, and checks the requests it
 * sends, the state it shows and the signals it emits. The fixture signs in and installs a default
 * dashboard answer, so a test overrides just the answer it cares about. Tests of overlapping work
 * hold a request at the server, start the competing call and then release, which fixes the order
 * of events without sleeping. Request totals tell whether an action reloaded the dashboard or
 * stayed quiet. The invite link test at the end needs neither server nor model.
 */
#include "../account/account-test-support.h"

#include "social/menu-bar-social-invite-link.h"
#include "social/menu-bar-social-model.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "account/user-session-model.h"

#include "foundation/manual-scheduler.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

const std::string dashboardPath = "/api/v1/social/dashboard";
const std::string partnerPath = "/api/v1/social/accountability-partner";

/// 2026-07-19 (a Sunday) at noon UTC.
const Date sunday = *parseIso8601(u"2026-07-19T12:00:00Z");

FakeJson profile(const std::string &id, const std::string &name)
{
    return {{"id", id}, {"name", name}};
}

// Leaves out the all-time XP and the client's update time; a test that needs a sync time adds it
// to the finished JSON.
FakeJson row(int rank, const std::string &id, int weekXP)
{
    return {{"rank", rank}, {"profile", profile(id, "Person " + id)}, {"currentStreak", 2}, {"thisWeekXP", weekXP}};
}

/// A dashboard of "account-1" with a partner, two connections and a friends' board of `rowCount` rows on which the
/// user holds rank `userRank`.
FakeJson dashboardJson(
    const std::string &userName = "Kiri Tamsen", int rowCount = 2, int userRank = 1, const FakeJson &pages = FakeJson())
{
    FakeJson rows = FakeJson::array();
    // The XP falls as the rank grows, 99 for rank 1 and 98 for rank 2, so the order by XP agrees
    // with the ranks.
    for (int rank = 1; rank <= rowCount; ++rank)
        rows.push_back(row(rank, rank == userRank ? "account-1" : "p" + std::to_string(rank), 100 - rank));
    // The same rows serve as this week's friends' board and global board. No all-time rows are
    // given.
    FakeJson boards = {{"thisWeekXP", rows}, {"globalThisWeekXP", rows}};
    // The key is added only for a given value, because a null under "pages" would be a present key
    // and not an absent one.
    if (!pages.is_null())
        boards["pages"] = pages;
    // The code is valid from 11:55 to 12:05 and the server's time is noon, the same instant as
    // `sunday`. "p2" is both partner and connection, while "p3" is a connection but not the
    // partner, so a test can switch to "p3" and still recognise the old partner.
    return {{"dashboard",
        {{"currentUser", profile("account-1", userName)},
            {"socialLink", {{"slug", "kiri"}, {"url", "https://quorvane.app/join/kiri"}}},
            {"partnerCode",
                {{"code", "482913"}, {"generatedAt", "2026-07-19T11:55:00Z"}, {"expiresAt", "2026-07-19T12:05:00Z"},
                    {"serverNow", "2026-07-19T12:00:00Z"}}},
            {"accountabilityPartner", profile("p2", "Jonah W")},
            {"connections",
                FakeJson::array({{{"id", "c2"}, {"status", "active"}, {"profile", profile("p2", "Jonah W")}},
                    {{"id", "c3"}, {"status", "active"}, {"profile", profile("p3", "Mira O")}}})},
            {"nudgeCandidates", FakeJson::array()}, {"leaderboards", boards}}}};
}

// Models are locals of the tests, so they are destroyed before the clock and telemetry members
// that they are given here.
class SocialModel : public AccountServiceFixture {
protected:
    SocialModel()
    {
        signIn();
        // This answer serves any number of requests. An answer queued later takes precedence for
        // one request, after which this one applies again.
        m_server.setAnswer("GET", dashboardPath, FakeWebApiAnswer::success(dashboardJson()));
    }

    // The default id equals the one in `dashboardJson`, which the model requires before it shows a
    // dashboard; `nullopt` stands for signed out. The UTC calendar makes the day and week keys
    // independent of the time zone of the machine.
    std::unique_ptr<MenuBarSocialModel> makeModel(std::optional<QString> userID = u"account-1"_s)
    {
        return std::make_unique<MenuBarSocialModel>(std::move(userID), service(), QUrl(u"https://quorvane.app"_s),
            m_clock, m_telemetry, Calendar(QTimeZone::utc()));
    }

    // Counts from the start of the test, the first load included, so an expected 2 means one load
    // and one reload.
    std::size_t dashboardRequests() const { return requestsTo("GET", dashboardPath); }

    ManualScheduler m_clock {sunday};
    QuorvaneTelemetry m_telemetry {[] { return false; }};
};

TEST_F(SocialModel, loadsTheSignedInAccountsDashboardForTheWeekOfNow)
{
    const auto model = makeModel();
    QSignalSpy states(model.get(), &MenuBarSocialModel::stateChanged);
    AwaitedTask<void> refresh(model->refresh(sunday));
    // The task has started but its answer has not been awaited. After `result()` this intermediate
    // phase could no longer be seen.
    EXPECT_EQ(model->state().phase, MenuBarSocialLoadState::Phase::Loading);
    refresh.result();
    ASSERT_TRUE(model->dashboard());
    EXPECT_EQ(model->dashboard()->currentUser.name, u"Kiri Tamsen"_s);
    // One change to Loading and one to loaded.
    EXPECT_EQ(states.count(), 2);
    // The time of receipt is the `now` passed to `refresh`, which later decides whether the day
    // has changed.
    EXPECT_EQ(model->dashboardReceivedAt(), sunday);
    EXPECT_EQ(model->linkState(), MenuBarSocialLinkState::ready(QUrl(u"https://quorvane.app/join/kiri"_s)));

    const FakeWebApiRequest request = m_server.requests().back();
    EXPECT_EQ(request.path, dashboardPath);
    // Weeks start on Monday: the 19th is a Sunday, six days after Monday the 13th, so the week key
    // is 2026-07-13 while the day key is the 19th. The lists are compared in order, so moving a
    // parameter fails the test too.
    const std::vector<std::pair<std::string, std::string>> expected {{"platform", "desktop"},
        {"currentWeekKey", "2026-07-13"}, {"leaderboardPagination", "cursor-v1"}, {"currentDayKey", "2026-07-19"}};
    EXPECT_EQ(request.queryItems, expected);

    // Signed out: no request, nothing shown.
    const auto signedOut = makeModel(std::nullopt);
    awaitTask(signedOut->refresh(sunday));
    EXPECT_EQ(signedOut->state(), MenuBarSocialLoadState::idle());
    // Both models use the same service, so the total of one is the first model's load alone.
    EXPECT_EQ(dashboardRequests(), 1u);
}

TEST_F(SocialModel, refusesAnotherAccountsDashboard)
{
    FakeJson foreign = dashboardJson();
    // Changes nothing but the id. The answer is still a well-formed success, so the refusal has to
    // come from the model's comparison with its own user id.
    foreign["dashboard"]["currentUser"]["id"] = "account-2";
    m_server.setAnswer("GET", dashboardPath, FakeWebApiAnswer::success(foreign));
    const auto model = makeModel();
    awaitTask(model->refresh(sunday));
    EXPECT_EQ(model->state(), MenuBarSocialLoadState::failed(MenuBarSocialModel::mismatchMessage.toString()));
    // The link fails along with the dashboard, so the other account's invite link isn't offered
    // either.
    EXPECT_EQ(model->linkState(), MenuBarSocialLinkState::failed(MenuBarSocialModel::mismatchMessage.toString()));
}

TEST_F(SocialModel, aNewerRefreshOvertakesTheOlderOne)
{
    const auto model = makeModel();
    QSignalSpy states(model.get(), &MenuBarSocialModel::stateChanged);
    QSignalSpy actionErrors(model.get(), &MenuBarSocialModel::actionErrorMessageChanged);
    // Keeps the first load unfinished while the second one starts.
    m_server.holdRequests("GET", dashboardPath);
    AwaitedTask<void> first(model->refresh(sunday));
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    AwaitedTask<void> second(model->refresh(sunday));
    m_server.setAnswer("GET", dashboardPath, FakeWebApiAnswer::success(dashboardJson("Kiri Second")));
    // Accepts both ways of overtaking: the first task has already ended, or its request is still
    // held beside the second one. Releasing before either has happened would let the first load
    // finish as if it had no rival.
    runEventLoopUntil([&] { return first.isDone() || m_server.heldRequestCount() == 2; });
    m_server.releaseHeldRequests();
    // The overtaken task is awaited as well, so a late change made by it would still show in the
    // counts below.
    first.result();
    second.result();
    // Loading, then loaded once: the overtaken load changed nothing, not even back to idle.
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(model->dashboard()->currentUser.name, u"Kiri Second"_s);
    // Being overtaken is not a failure the user hears about.
    EXPECT_EQ(actionErrors.count(), 0);

    // A load that an account change overtakes is dropped.
    m_server.holdRequests("GET", dashboardPath);
    AwaitedTask<void> stale(model->refresh(sunday));
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    // The result tells whether the account changed: true for the switch to "account-2", false for
    // setting the same id again.
    EXPECT_TRUE(model->setUserID(u"account-2"_s));
    EXPECT_FALSE(model->setUserID(u"account-2"_s));
    m_server.releaseHeldRequests();
    stale.result();
    // The answer belongs to "account-1", so it must not appear under the new account. Idle also
    // shows that the switch ended the Loading phase and began no load of its own.
    EXPECT_EQ(model->state(), MenuBarSocialLoadState::idle());
}

TEST_F(SocialModel, aFailedRefreshReplacesTheDashboardWithTheFailure)
{
    const auto model = makeModel();
    // Used up by the first refresh, so the second one gets the fixture's dashboard.
    m_server.queueAnswer("GET", dashboardPath, FakeWebApiAnswer::errorEnvelope(500, "server_error", "boom"));
    awaitTask(model->refresh(sunday));
    // The user sees a general sentence; the server's own text "boom" isn't passed on.
    EXPECT_EQ(model->state(), MenuBarSocialLoadState::failed(u"Social couldn\u2019t load. Try again."_s));

    awaitTask(model->refresh(sunday));
    ASSERT_TRUE(model->dashboard());
    ASSERT_TRUE(model->dashboard()->partnerCode);
    // The partner code it showed may have expired: it goes with the dashboard.
    m_server.queueAnswer("GET", dashboardPath, FakeWebApiAnswer::errorEnvelope(429, "rate_limited", "slow down"));
    // Created after the first two refreshes, so it counts the changes of the rate limited one
    // alone.
    QSignalSpy states(model.get(), &MenuBarSocialModel::stateChanged);
    awaitTask(model->refresh(sunday));
    EXPECT_EQ(model->state(), MenuBarSocialLoadState::failed(u"Too many attempts in a short time. Try again later."_s));
    EXPECT_FALSE(model->dashboard());
    EXPECT_FALSE(model->dashboardReceivedAt());
    // A single change: with a dashboard on screen, a refresh announces no Loading phase and goes
    // straight from loaded to failed. The very first load announces two.
    EXPECT_EQ(states.count(), 1);

    awaitTask(model->refresh(sunday));
    EXPECT_TRUE(model->dashboard());
}

TEST_F(SocialModel, setsAndClearsThePartnerOneChangeAtATimeThenReloads)
{
    const auto model = makeModel();
    awaitTask(model->refresh(sunday));
    // Opens the actions of "p3" beforehand, so that the check below can see them being closed.
    model->setExpandedActionsProfileID(u"p3"_s);
    QSignalSpy pending(model.get(), &MenuBarSocialModel::pendingPartnerMutationChanged);

    m_server.holdRequests("PUT", partnerPath);
    AwaitedTask<void> setting(model->setAccountabilityPartner(u"p3"_s));
    // The pending change is set as soon as the call is made, while the request is still held, so
    // the view can show it at once.
    EXPECT_EQ(model->pendingPartnerMutation(),
        (MenuBarSocialPartnerMutation {MenuBarSocialPartnerMutation::Kind::Setting, u"p3"_s}));
    EXPECT_FALSE(model->expandedActionsProfileID());
    // A second change while one is pending sends nothing, even for another person.
    awaitTask(model->setAccountabilityPartner(u"p2"_s));
    // The second call has already returned although the first is still held, so it neither waits
    // for its turn nor queues up.
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    m_server.releaseHeldRequests();
    setting.result();
    EXPECT_EQ(requestsTo("PUT", partnerPath), 1u);
    // The last request is the reload of the dashboard, so the PUT is the one before it.
    EXPECT_EQ(m_server.requests().at(m_server.requests().size() - 2).json(), FakeJson({{"partnerUserId", "p3"}}));
    // The first load and one reload after the success.
    EXPECT_EQ(dashboardRequests(), 2u);
    EXPECT_FALSE(model->pendingPartnerMutation());
    // Set once and cleared once; the refused second call emitted nothing.
    EXPECT_EQ(pending.count(), 2);

    m_server.holdRequests("PUT", partnerPath);
    AwaitedTask<void> clearing(model->setAccountabilityPartner(std::nullopt));
    // Clearing names the partner of the loaded dashboard. That is still "p2", because the fake
    // server keeps sending the same dashboard after "p3" was set.
    EXPECT_EQ(model->pendingPartnerMutation(),
        (MenuBarSocialPartnerMutation {MenuBarSocialPartnerMutation::Kind::Clearing, u"p2"_s}));
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    m_server.releaseHeldRequests();
    clearing.result();
    // Clearing sends an explicit null. A missing key would not compare equal.
    EXPECT_EQ(m_server.requests().at(m_server.requests().size() - 2).json(), FakeJson({{"partnerUserId", nullptr}}));
    EXPECT_EQ(dashboardRequests(), 3u);

    // A success that arrives after the account changed reloads nothing and leaves the new account alone.
    m_server.holdRequests("PUT", partnerPath);
    AwaitedTask<void> overtaken(model->setAccountabilityPartner(u"p3"_s));
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    // The change of account happens while the server still holds the PUT, so its success arrives
    // for an account that is no longer current.
    model->setUserID(u"account-2"_s);
    m_server.releaseHeldRequests();
    overtaken.result();
    EXPECT_EQ(dashboardRequests(), 3u);
    // The pending change is gone although its own success was ignored; a leftover would block
    // partner changes of the new account.
    EXPECT_FALSE(model->pendingPartnerMutation());
    EXPECT_FALSE(model->actionErrorMessage());
}

TEST_F(SocialModel, hidingTwiceLetsOnlyTheLatestReload)
{
    const auto model = makeModel();
    awaitTask(model->refresh(sunday));
    // Marks "c3" as awaiting confirmation, to see the mark go once the hiding succeeds.
    model->setPendingRemoveConnectionID(u"c3"_s);
    m_server.holdRequests("POST", "/api/v1/social/connections/c2/hide");
    m_server.holdRequests("POST", "/api/v1/social/connections/c3/hide");
    AwaitedTask<void> first(model->hideConnection(u"c2"_s));
    AwaitedTask<void> second(model->hideConnection(u"c3"_s));
    // Two held requests prove that hides run side by side, unlike partner changes, where a second
    // one is turned away.
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 2; });
    m_server.releaseHeldRequests();
    first.result();
    second.result();
    // The first load plus one reload. The earlier hide leaves the reload to the later one; if both
    // reloaded, this would be 3.
    EXPECT_EQ(dashboardRequests(), 2u);
    EXPECT_FALSE(model->pendingRemoveConnectionID());
    EXPECT_FALSE(model->actionErrorMessage());
}

TEST_F(SocialModel, failedActionsShowTheirSentenceAndKeepTheDashboard)
{
    const auto model = makeModel();
    awaitTask(model->refresh(sunday));
    // The sentence depends on the action as well as the answer: a 404 speaks of a person for the
    // partner and of a connection for a hide. A detail code can pick a sentence of its own, as
    // "partner_requires_active_connection" does. A code without one, or a body that is no error
    // envelope such as the 502 page, falls back to the general sentence of the action.
    const struct {
        const char *name;
        bool isHide;
        FakeWebApiAnswer answer;
        QString message;
    } cases[] = {
        {"partner gone", false, FakeWebApiAnswer::errorEnvelope(404, "not_found", "x"),
            u"This person is no longer available. Choose another connection."_s},
        {"partner not connected", false,
            FakeWebApiAnswer::errorEnvelope(400, "invalid_request", "x", "partner_requires_active_connection"),
            u"Choose an active connection as your accountability partner."_s},
        {"partner rate limited", false, FakeWebApiAnswer::errorEnvelope(429, "rate_limited", "x"),
            u"Too many attempts in a short time. Try again later."_s},
        {"partner broken answer", false, FakeWebApiAnswer::raw(502, "<html>"),
            u"Couldn\u2019t update your accountability partner. Try again."_s},
        {"connection gone", true, FakeWebApiAnswer::errorEnvelope(404, "not_found", "x"),
            u"This connection is no longer available. Refresh Social."_s},
        {"connection signed out", true, FakeWebApiAnswer::errorEnvelope(401, "unauthenticated", "x"),
            u"Sign in again to continue."_s},
        {"connection other", true,
            FakeWebApiAnswer::errorEnvelope(400, "invalid_request", "x", "partner_requires_connection"),
            u"Couldn\u2019t hide this connection. Try again."_s},
    };
    // The cases share one model, so a failed action must leave it able to start the next one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each pass, so a case doesn't depend on what the one before it left behind.
        model->setPendingRemoveConnectionID(u"c3"_s);
        // Taken before the action, because what matters is that the total doesn't grow.
        const std::size_t reloads = dashboardRequests();
        if (c.isHide) {
            m_server.queueAnswer("POST", "/api/v1/social/connections/c3/hide", c.answer);
            awaitTask(model->hideConnection(u"c3"_s));
            // A failed hide keeps the confirmation open, so the user can try again; a successful
            // one closes it.
            EXPECT_EQ(model->pendingRemoveConnectionID(), u"c3"_s);
        } else {
            m_server.queueAnswer("PUT", partnerPath, c.answer);
            awaitTask(model->setAccountabilityPartner(u"p3"_s));
            // A failed change has to clear the pending state too, or the next partner case would
            // send nothing.
            EXPECT_FALSE(model->pendingPartnerMutation());
        }
        EXPECT_EQ(model->actionErrorMessage(), c.message);
        EXPECT_EQ(dashboardRequests(), reloads);
        EXPECT_TRUE(model->dashboard());
    }
    // The next refresh clears the message.
    awaitTask(model->refresh(sunday));
    EXPECT_FALSE(model->actionErrorMessage());
}

TEST_F(SocialModel, revealsHiddenRanksLocallyOrByFetchingTheirPage)
{
    // With ten rows and the user at rank 6, the page shows 1-3 and 5-7, which leaves two gaps:
    // rank 4, and ranks 8 to 10.
    m_server.setAnswer("GET", dashboardPath, FakeWebApiAnswer::success(dashboardJson("Kiri", 10, 6)));
    const auto model = makeModel();
    awaitTask(model->refresh(sunday));
    model->selectLeaderboardScope(MenuBarSocialLeaderboardScope::Friends);
    QList<QuorvaneSocialLeaderboardGap> gaps = model->currentLeaderboardPage().gaps();
    ASSERT_EQ(gaps.size(), 2);
    // The front gap hides one row, fewer than a reveal opens at a time, so it disappears
    // altogether.
    EXPECT_TRUE(awaitTask(model->revealGap(gaps.front(), sunday)));
    EXPECT_EQ(model->currentLeaderboardPage().gaps().size(), 1);
    // A gap that is no longer on the page reveals nothing.
    EXPECT_FALSE(awaitTask(model->revealGap(gaps.front(), sunday)));
    // Another period starts over.
    model->selectLeaderboardMode(MenuBarSocialLeaderboardMode::AllTime);
    EXPECT_EQ(model->leaderboardPagination().revealedLeadingRowCount, 0);

    // Server pages: a gap with a cursor is fetched and merged, one without can't be opened here.
    const FakeJson row1 = {{"type", "row"}, {"row", row(1, "account-1", 50)}};
    // Two ranks are hidden, and the cursor is what a request for them has to carry.
    const FakeJson cursorGap = {{"type", "gap"},
        {"gap",
            {{"position", "trailing"}, {"firstRank", 2}, {"lastRank", 3}, {"hiddenRowCount", 2}, {"cursor", "next"}}}};
    const FakeJson plainGap = {
        {"type", "gap"}, {"gap", {{"position", "trailing"}, {"firstRank", 2}, {"lastRank", 3}, {"hiddenRowCount", 2}}}};
    const FakeJson page = {{"items", FakeJson::array({row1, cursorGap})}, {"allRowsHaveZeroXP", false}};
    const FakeJson plainPage = {{"items", FakeJson::array({row1, plainGap})}, {"allRowsHaveZeroXP", false}};
    // The friends' all-time page alone has the gap without a cursor, so switching the mode below
    // switches between the two situations.
    const FakeJson pages = {{"friendsThisWeekXP", page}, {"friendsAllTimeXP", plainPage}, {"globalThisWeekXP", page},
        {"globalAllTimeXP", page}};
    // Once the answer has pages, they are shown in place of a window built from the rows.
    m_server.setAnswer("GET", dashboardPath, FakeWebApiAnswer::success(dashboardJson("Kiri", 1, 1, pages)));
    awaitTask(model->refresh(sunday));
    model->selectLeaderboardMode(MenuBarSocialLeaderboardMode::AllTime);
    // Passing no gap leaves the choice to the model. The page shown has one gap, which lacks a
    // cursor, so there is nothing to ask the server for.
    EXPECT_FALSE(awaitTask(model->revealGap(std::nullopt, sunday)));
    model->selectLeaderboardMode(MenuBarSocialLeaderboardMode::ThisWeek);

    // The failed fetch leaves the gap and its cursor in place, which is why the same call can
    // succeed further down.
    m_server.queueAnswer("GET", "/api/v1/social/leaderboard/page", FakeWebApiAnswer::errorEnvelope(500, "boom", "x"));
    EXPECT_FALSE(awaitTask(model->revealGap(std::nullopt, sunday)));
    EXPECT_EQ(model->leaderboardPageErrorMessage(), MenuBarSocialModel::pageFailureMessage.toString());
    const FakeJson fetched = {{"page",
        {{"items", FakeJson::array({{{"type", "row"}, {"row", row(2, "p2", 40)}}})}, {"allRowsHaveZeroXP", false}}}};
    m_server.queueAnswer("GET", "/api/v1/social/leaderboard/page", FakeWebApiAnswer::success(fetched));
    EXPECT_TRUE(awaitTask(model->revealGap(std::nullopt, sunday)));
    // The success also removes the message of the failed attempt.
    EXPECT_FALSE(model->leaderboardPageErrorMessage());
    // Rank 1 from the server's page and the fetched rank 2.
    EXPECT_EQ(model->currentLeaderboardPage().rows().size(), 2);
    // The request carries the cursor and no other parameter.
    EXPECT_EQ(
        m_server.requests().back().queryItems, (std::vector<std::pair<std::string, std::string>> {{"cursor", "next"}}));

    // The next day reloads the whole dashboard instead, which brings the server's page back.
    EXPECT_FALSE(awaitTask(model->revealGap(std::nullopt, sunday.addingSeconds(86'400))));
    // 86,400 seconds after Sunday noon is Monday the 20th, so the page on screen belongs to an
    // earlier day. The reload discards the merged row, and the two rows are one again.
    EXPECT_EQ(model->currentLeaderboardPage().rows().size(), 1);
}

TEST_F(SocialModel, anAccountChangeClearsEverything)
{
    const auto model = makeModel();
    awaitTask(model->refresh(sunday));
    // Gives the state values that differ from a fresh model's, as the checks below would otherwise
    // pass without any reset.
    model->selectLeaderboardScope(MenuBarSocialLeaderboardScope::Friends);
    model->selectLeaderboardMode(MenuBarSocialLeaderboardMode::AllTime);
    model->setXPSyncErrorMessage(u"XP failed"_s);
    model->setExpandedActionsProfileID(u"p2"_s);
    model->setPendingRemoveConnectionID(u"c2"_s);
    // Signing out counts as an account change like any other.
    EXPECT_TRUE(model->setUserID(std::nullopt));
    EXPECT_EQ(model->state(), MenuBarSocialLoadState::idle());
    EXPECT_EQ(model->selectedLeaderboardMode(), MenuBarSocialLeaderboardMode::ThisWeek);
    EXPECT_EQ(model->selectedLeaderboardScope(), MenuBarSocialLeaderboardScope::Global);
    EXPECT_FALSE(model->xpSyncErrorMessage());
    EXPECT_FALSE(model->expandedActionsProfileID());
    EXPECT_FALSE(model->pendingRemoveConnectionID());
    EXPECT_FALSE(model->dashboardReceivedAt());
    // With no dashboard and no failure the link reads as loading, even though the load state
    // itself is idle.
    EXPECT_EQ(model->linkState(), MenuBarSocialLinkState::loading());
    // The model stays quiet until asked to load.
    EXPECT_EQ(dashboardRequests(), 1u);
}

TEST_F(SocialModel, theLeaderboardFootSaysWhenXPLastSynced)
{
    FakeJson synced = dashboardJson();
    // Reports a sync on the global board alone; the friends' rows stay without one.
    synced["dashboard"]["leaderboards"]["globalThisWeekXP"][0]["clientUpdatedAt"] = "2026-07-19T11:55:00Z";
    m_server.setAnswer("GET", dashboardPath, FakeWebApiAnswer::success(synced));
    const auto model = makeModel();
    // Without a dashboard there is no text at all, which differs from the sentence for a board
    // that has never synced.
    EXPECT_FALSE(model->xpSyncText());
    awaitTask(model->refresh(sunday));
    // From 11:55 to noon is five minutes.
    EXPECT_EQ(model->xpSyncText(), u"Updated 5 min. ago"_s);
    model->selectLeaderboardScope(MenuBarSocialLeaderboardScope::Friends);
    // The text follows the board on screen: the sync time on the global board doesn't count for
    // the friends' board.
    EXPECT_EQ(model->xpSyncText(), u"XP has not synced yet."_s);
}

TEST_F(SocialModel, followsTheSessionsAccount)
{
    TemporaryDefaults defaults;
    const auto signedIn = UserSessionModel::previewInit(defaults.defaults());
    const auto model = MenuBarSocialModel::followingSession(
        *signedIn, QUrl(u"https://quorvane.app"_s), m_clock, m_telemetry, Calendar(QTimeZone::utc()));
    // The id is taken from the session while the model is made, with no call of `setUserID`.
    EXPECT_EQ(model->userID(), UserSessionModel::previewAccount().user.id);
    const auto signedOut = UserSessionModel::signedOutPreviewInit(defaults.defaults());
    EXPECT_FALSE(MenuBarSocialModel::followingSession(
        *signedOut, QUrl(u"https://quorvane.app"_s), m_clock, m_telemetry, Calendar(QTimeZone::utc()))
                     ->userID());
}

TEST(MenuBarSocialInviteLink, isOfferedOnlyOnTheWebsite)
{
    const QUrl origin(u"https://quorvane.app"_s);
    // A valid link has the scheme, host and port of the origin and a path of exactly two parts,
    // "join" and a slug. Repeated and trailing slashes are ignored. Each refused link breaks one
    // rule: scheme, host, port, a missing part, an extra part, the first part, a query, a fragment
    // or a user name.
    const struct {
        const char *url;
        bool isValid;
    } cases[] = {
        {"https://quorvane.app/join/kiri", true},
        {"https://quorvane.app//join//kiri/", true},
        {"http://quorvane.app/join/kiri", false},
        {"https://evil.example/join/kiri", false},
        {"https://quorvane.app:8443/join/kiri", false},
        {"https://quorvane.app/join", false},
        {"https://quorvane.app/join/kiri/more", false},
        {"https://quorvane.app/invite/kiri", false},
        {"https://quorvane.app/join/kiri?x=1", false},
        {"https://quorvane.app/join/kiri#top", false},
        {"https://user@quorvane.app/join/kiri", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        // The slug is the same in all cases, so the outcome depends on the URL alone.
        EXPECT_EQ(validatedSocialInviteURL({.slug = u"kiri"_s, .url = QString::fromUtf8(c.url)}, origin).has_value(),
            c.isValid);
    }
}

} // namespace
} // namespace quorvane::testing
