/*
 * Checks which uploads and downloads an opened popup starts for an account, and which partner and
 * witnesses the runtime holds afterwards. The tests call build to wire up the runtime, session
 * model, social model, home refresh, sync and view model, then act on the popup or the session.
 * Work runs partly on virtual time and partly on the event loop, so drain has to move both before
 * results are read. The fake server supplies the answers and keeps the requests that the tests
 * count. Loops that build more than once first drain the old sync, then drop the popup and the
 * sync.
 */
#include "focus-runtime-fixture.h"
#include "popup-test-support.h"
#include "user-session-model-test-support.h"

#include "popup/menu-bar-calendar-day-watcher.h"
#include "popup/menu-bar-popup-home-refresh.h"
#include "popup/menu-bar-popup-signed-in-sync.h"
#include "social/menu-bar-social-model.h"

#include "ledger/calendar/quorvane-day-key.h"

#include "qt-printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing::FakeJson;
using testing::FakeWebApiAnswer;

constexpr auto syncStreakPath = "/api/v1/account/streak";
constexpr auto syncXPPath = "/api/v1/account/xp";
constexpr auto syncDashboardPath = "/api/v1/social/dashboard";
// Used both to seed the runtime and to check the number of score records, so the two stay in step.
constexpr int scoredDays = 3;

/// The runtime over a temporary home, holding an account whose controls were in force for the last days, none of
/// them scored yet.
class SeededRuntime final : public testing_support::FocusRuntimeFixture {
public:
    using FocusRuntimeFixture::m_scheduler;
    using FocusRuntimeFixture::m_telemetry;
    using FocusRuntimeFixture::runtime;

    // The account's data is written to the store before signIn runs, so the control and the start
    // of observation are already there when the account becomes current.
    explicit SeededRuntime(const QString &accountID)
    {
        m_store = makeStore();
        const Calendar &calendar = testing_support::calendar;
        Control control;
        control.id = QUuid::createUuid();
        control.name = u"Evening news"_s;
        // One day more than scoredDays: the control is created four days back, a day before the
        // first observed day, so it exists for the whole of each day that is to be scored.
        control.createdAt = now().addingSeconds(-(scoredDays + 1) * 86400.0);
        FocusRuntimeAccountData data;
        data.controls = {control};
        // With scoredDays at 3, observation starts three days back, which leaves the days 3, 2 and
        // 1 back as finished ones. Today is not over and gets no score.
        data.dayActivity.dailyScoreObservationStartedDayKey
            = QuorvaneDayKey::string(now().addingSeconds(-scoredDays * 86400.0), calendar);
        m_store->mergeAndSaveAccountData(data, accountID);
        signIn(accountID);
    }

    // GoogleTest leaves TestBody pure virtual. The empty body lets this fixture be created as a
    // plain object inside another test.
    void TestBody() override { }
};

FakeJson socialProfile(const std::string &id, const std::string &name)
{
    return {{"id", id}, {"name", name}};
}

/// The dashboard of "account-1", with a partner and one more connection.
FakeJson dashboardWithPartner()
{
    // One empty array serves both the nudge candidates and the weekly leaderboard, which the tests
    // here do not look at.
    const FakeJson noRows = FakeJson::array();
    return {{"dashboard",
        {{"currentUser", socialProfile("account-1", "Kiri Tamsen")},
            {"socialLink", {{"slug", "kiri"}, {"url", "https://quorvane.app/join/kiri"}}},
            {"partnerCode",
                {{"code", "482913"}, {"generatedAt", "2026-07-19T11:55:00Z"}, {"expiresAt", "2026-07-19T12:05:00Z"},
                    {"serverNow", "2026-07-19T12:00:00Z"}}},
            {"accountabilityPartner", socialProfile("p2", "Jonah Weller")},
            {"connections",
                FakeJson::array({{{"id", "c2"}, {"status", "active"}, {"profile", socialProfile("p2", "Jonah Weller")}},
                    {{"id", "c3"}, {"status", "active"}, {"profile", socialProfile("p3", "Mira Ode")}}})},
            {"nudgeCandidates", noRows}, {"leaderboards", {{"thisWeekXP", noRows}}}}}};
}

/// The popup's view model with its home refresh and signed-in sync over a seeded runtime, and a session model and
/// social model that talk to the fake web API server.
class PopupSignedInSync : public testing::UserSessionModelFixture {
public:
    PopupSignedInSync()
        : m_coordinator(nullptr, [] {})
        , m_telemetryHub([] { return false; })
    {
        // The answer a test gets unless it sets its own. gatesAndFailures clears the answers for
        // each case and has to set this one again.
        m_server.setAnswer("GET", syncDashboardPath, FakeWebApiAnswer::success(dashboardWithPartner()));
    }

    // Lets running work finish while the runtime, models and server still exist. A test that never
    // called build has no sync, and drain would then dereference null pointers.
    ~PopupSignedInSync() override
    {
        if (m_sync)
            drain();
    }

    // Creates the objects in the order in which they need each other. Before a second call the
    // popup and the sync must be reset, because both were handed the models that this call
    // replaces.
    void build(bool signedIn, bool allowsSocialSync)
    {
        // The same account id is used for the runtime, the signed-in session and the dashboard's
        // current user, so the answer belongs to the account that asked.
        m_runtime = std::make_unique<SeededRuntime>(u"account-1"_s);
        m_model = makeModel(
            signedIn ? UserSessionStatus::signedIn(storeSignedIn("account-1")) : UserSessionStatus::signedOut());
        m_social = MenuBarSocialModel::followingSession(*m_model, QUrl(u"https://quorvane.app"_s),
            m_runtime->m_scheduler, m_runtime->m_telemetry, testing_support::calendar);
        m_refresh = std::make_unique<MenuBarPopupHomeRefresh>(
            m_runtime->runtime(), m_model.get(), m_runtime->m_scheduler, allowsSocialSync);
        // Gets the same allowsSocialSync as the home refresh, so one flag opens or closes both
        // ways by which XP is published.
        m_sync = std::make_unique<MenuBarPopupSignedInSync>(
            m_runtime->runtime(), *m_model, *m_social, m_refresh.get(), m_runtime->m_scheduler, allowsSocialSync);
        m_calendarDay = std::make_unique<MenuBarCalendarDayWatcher>(
            m_runtime->m_scheduler, m_runtime->m_scheduler, [] { return testing_support::calendar; }, false);
        // The recap lambda reads the member at the time of the call, so a test can set
        // m_latestRecapRecordID after build and the popup sees it.
        m_popup = std::make_unique<MenuBarPopupViewModel>(
            MenuBarPopupViewModelEnvironment {.clock = m_runtime->m_scheduler,
                .scheduler = m_runtime->m_scheduler,
                .interaction = m_interaction,
                .telemetry = m_telemetryHub,
                .quitCoordinator = &m_coordinator,
                .runtime = &m_runtime->runtime(),
                .accountModel = m_model.get(),
                .homeRefresh = m_refresh.get(),
                .calendarDay = m_calendarDay.get(),
                .latestRecapRecordID = [this](const HomeDashboardSnapshot &) { return m_latestRecapRecordID; }},
            m_pages);
        m_popup->setSignedInSync(m_sync.get());
        // A circle left from before, which only a dashboard of the signed-in account may replace.
        m_runtime->runtime().setSocialCircle(u"Old P."_s, {QuorvaneSocialProfile {u"old"_s, u"Old Partner"_s, {}}});
    }

    /// Runs the event loop and virtual time until the refreshes and syncs started so far are over.
    void drain()
    {
        // Each check moves virtual time by a tenth of a second while the event loop delivers the
        // server's answers. Both objects must be idle in the same check, since one may still be
        // busy when the other is done.
        EXPECT_TRUE(testing::runEventLoopUntil([this] {
            m_runtime->m_scheduler.advance(0.1);
            return !m_refresh->isRefreshing() && !m_sync->isSyncing();
        }));
    }

    // Read from the runtime and not from the social model, so it shows what the sync has handed
    // on.
    [[nodiscard]] std::optional<QString> partner() const
    {
        return m_runtime->runtime().socialCircle().partnerDisplayName;
    }

    [[nodiscard]] QStringList witnesses() const
    {
        QStringList names;
        for (const QuorvaneSocialProfile &witness : m_runtime->runtime().socialCircle().witnesses)
            names.append(witness.name);
        return names;
    }

    // The order of these members matters on destruction, which runs backwards: the popup goes
    // first, then the objects it holds pointers to, and the runtime after them.
    std::unique_ptr<SeededRuntime> m_runtime;
    MenuBarPopupInteraction m_interaction;
    MacAppQuitCoordinator m_coordinator;
    QuorvaneTelemetry m_telemetryHub;
    MenuBarPopupPageRegistry m_pages;
    std::unique_ptr<UserSessionModel> m_model;
    std::unique_ptr<MenuBarSocialModel> m_social;
    std::unique_ptr<MenuBarPopupHomeRefresh> m_refresh;
    std::unique_ptr<MenuBarPopupSignedInSync> m_sync;
    std::unique_ptr<MenuBarCalendarDayWatcher> m_calendarDay;
    std::unique_ptr<MenuBarPopupViewModel> m_popup;
    /// None: no finished day to recap, so no recap opens by itself.
    std::optional<QString> m_latestRecapRecordID;
};

TEST_F(PopupSignedInSync, anOpeningPublishesTheScoredXPThenFillsTheSocialCircle)
{
    build(true, true);
    // Set up before the popup opens, so that no signal of the first sync is missed.
    QSignalSpy synced(m_sync.get(), &MenuBarPopupSignedInSync::synced);
    m_popup->popupDidAppear();
    drain();

    // The finished days were scored before anything was published, and the XP sent is theirs.
    const QList<QuorvaneDailyScoreRecord> records = m_runtime->runtime().dailyScoreRecords();
    ASSERT_EQ(records.size(), scoredDays);
    qint64 allTime = 0;
    for (const QuorvaneDailyScoreRecord &record : records)
        allTime += record.result.score;
    std::optional<testing::FakeWebApiRequest> xp;
    // The XP is sent twice, and each match overwrites the one before, so the last upload is the
    // one examined.
    for (const testing::FakeWebApiRequest &request : m_server.requests()) {
        if (request.method == "PUT" && request.path == syncXPPath)
            xp = request;
    }
    // Stops the test here when no upload was found, since the next lines dereference it.
    ASSERT_TRUE(xp);
    EXPECT_EQ(xp->json().at("allTimeXP").get<qint64>(), allTime);
    EXPECT_EQ(QString::fromStdString(xp->json().at("lastFinalizedDayKey").get<std::string>()), records.last().dayKey);
    // Home's refresh and the background sync each publish the streak and then the XP.
    EXPECT_EQ(requestsTo("PUT", syncStreakPath), 2u);
    EXPECT_EQ(requestsTo("PUT", syncXPPath), 2u);
    EXPECT_EQ(m_model->xpProjectionSyncState(), AccountXPProjectionSyncState::synced());

    // The home refresh publishes XP but loads no dashboard, so two uploads go with a single load.
    EXPECT_EQ(requestsTo("GET", syncDashboardPath), 1u);
    EXPECT_EQ(m_social->xpSyncErrorMessage(), std::nullopt);
    // The partner is kept under a shortened name, Jonah Weller as "Jonah W.", whereas the
    // witnesses below keep their full names.
    EXPECT_EQ(partner(), u"Jonah W."_s);
    EXPECT_EQ(witnesses(), (QStringList {u"Jonah Weller"_s, u"Mira Ode"_s}));
    // One opening ends in one finished sync, and the signal carries the account it was made for.
    // The assertion also guards the access to the first entry.
    ASSERT_EQ(synced.count(), 1);
    EXPECT_EQ(synced.at(0).at(0).toString(), u"account-1"_s);
}

// Runs one opening per case and compares the requests sent, the error shown beside the leaderboard
// and the partner left in the runtime.
TEST_F(PopupSignedInSync, gatesAndFailures)
{
    struct Case {
        const char *name;
        bool allowsSocialSync;
        std::optional<FakeWebApiAnswer> xpAnswer;
        // Without a value the server answers with the usual dashboard, so a case names only the
        // answer that differs.
        std::optional<FakeWebApiAnswer> dashboardAnswer;
        std::size_t xpRequests;
        std::size_t dashboardRequests;
        bool mirrorsXPFailure;
        // The partner expected once everything is idle. "Old P." is the circle set in build and
        // shows that nothing replaced it.
        std::optional<QString> partner;
    };
    // The expected two XP uploads are the home refresh's and the sync's. A failed dashboard load
    // empties the circle instead of leaving "Old P." in place, whereas a closed gate leaves it
    // untouched.
    const Case cases[] = {
        {"social sync off publishes and loads nothing", false, std::nullopt, std::nullopt, 0, 0, false, u"Old P."_s},
        {"a refused XP upload is shown beside the leaderboard, which still loads", true,
            FakeWebApiAnswer::errorEnvelope(500, "internal", "Try later"), std::nullopt, 2, 1, true, u"Jonah W."_s},
        {"without a dashboard the blocked page names nobody", true, std::nullopt,
            FakeWebApiAnswer::errorEnvelope(500, "internal", "Try later"), 2, 1, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the refused XP upload of the second case would still be answered with an
        // error in the third.
        m_server.clearAnswers();
        m_server.clearRequests();
        m_server.setAnswer(
            "GET", syncDashboardPath, c.dashboardAnswer.value_or(FakeWebApiAnswer::success(dashboardWithPartner())));
        if (c.xpAnswer)
            m_server.setAnswer("PUT", syncXPPath, *c.xpAnswer);
        // There is no sync yet in the first round, because build has not run.
        if (m_sync)
            drain();
        // The popup goes first because it holds a plain pointer to the sync, and the sync goes
        // before build replaces the models it refers to.
        m_popup.reset();
        m_sync.reset();
        build(true, c.allowsSocialSync);
        m_popup->popupDidAppear();
        drain();
        EXPECT_EQ(requestsTo("PUT", syncXPPath), c.xpRequests);
        EXPECT_EQ(requestsTo("GET", syncDashboardPath), c.dashboardRequests);
        if (c.mirrorsXPFailure) {
            // The message read below belongs to a failed state, so the test stops if the upload
            // did not end in one.
            ASSERT_EQ(m_model->xpProjectionSyncState().kind(), AccountXPProjectionSyncState::Kind::Failed);
            EXPECT_EQ(m_social->xpSyncErrorMessage(), m_model->xpProjectionSyncState().message());
            // The comparison above would also hold for two empty messages, which would show the
            // user nothing.
            EXPECT_FALSE(m_social->xpSyncErrorMessage()->isEmpty());
        } else {
            EXPECT_EQ(m_social->xpSyncErrorMessage(), std::nullopt);
        }
        EXPECT_EQ(partner(), c.partner);
    }
}

// Stops both XP uploads at the server, changes something while they wait and then lets them go on,
// to see whether the sync goes on to the dashboard.
TEST_F(PopupSignedInSync, aSyncOvertakenMidwayFinishesOnlyForTheSameAccount)
{
    struct Case {
        const char *name;
        std::function<void(PopupSignedInSync &)> meanwhile;
        bool finishes;
    };
    const Case cases[] = {
        // The blocked page still learns the partner from a sync that outlived its popup.
        {"the popup closed", [](PopupSignedInSync &test) { test.m_popup->popupDidDisappear(); }, true},
        {"the account signed out", [](PopupSignedInSync &test) { testing::awaitTask(test.m_model->signOut()); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (m_sync)
            drain();
        m_popup.reset();
        m_sync.reset();
        m_server.clearRequests();
        build(true, true);
        // Held before the popup opens, so that neither upload can slip through. The sync loads the
        // dashboard only after its XP upload, so it is caught between the two steps.
        m_server.holdRequests("PUT", syncXPPath);
        m_popup->popupDidAppear();
        // Home's refresh and the sync both wait for the XP upload.
        ASSERT_TRUE(testing::runEventLoopUntil([this] {
            m_runtime->m_scheduler.advance(0.1);
            // Waiting for both makes sure that the sync itself has reached its upload, and not
            // just the home refresh.
            return m_server.heldRequestCount() == 2;
        }));
        c.meanwhile(*this);
        m_server.releaseHeldRequests();
        drain();
        // The dashboard request is the step after the held upload, so its count tells whether the
        // sync carried on or gave up.
        EXPECT_EQ(requestsTo("GET", syncDashboardPath), c.finishes ? 1u : 0u);
        // Being overtaken is no failure: even after the sign-out no error is left beside the
        // leaderboard.
        EXPECT_EQ(m_social->xpSyncErrorMessage(), std::nullopt);
        if (c.finishes)
            EXPECT_EQ(partner(), u"Jonah W."_s);
        else
            EXPECT_NE(partner(), u"Jonah W."_s);
    }
}

// The social page is open when the calendar day is handled, and the reload is expected only with
// social sync allowed.
TEST_F(PopupSignedInSync, aNewDayReloadsTheSocialPageOnlyWhereSocialSyncIsAllowed)
{
    for (const bool allowsSocialSync : {false, true}) {
        SCOPED_TRACE(allowsSocialSync ? "allowed" : "not allowed");
        if (m_sync)
            drain();
        m_popup.reset();
        m_sync.reset();
        build(true, allowsSocialSync);
        m_popup->navigate(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward);
        // Created after the navigation, so a reload asked for by opening the page itself is not
        // counted.
        QSignalSpy reloads(m_popup.get(), &MenuBarPopupViewModel::socialRefreshRequested);
        // Called directly instead of letting a day pass on the virtual clock.
        m_calendarDay->handleClockChange();
        EXPECT_EQ(reloads.count(), allowsSocialSync ? 1 : 0);
    }
}

// Starts signed out, signs in and signs out again on one popup, checking the circle and the
// requests at each stage.
TEST_F(PopupSignedInSync, followsTheSessionsAccount)
{
    build(false, true);
    struct Seen {
        UserSessionStatus::Kind kind;
        std::optional<QString> partner;
        std::size_t dashboardRequests;
    };
    QList<Seen> seen;
    // Connected after the popup, so it sees each status after the popup has handled it.
    QObject::connect(m_model.get(), &UserSessionModel::statusChanged, m_model.get(), [&] {
        // The partner and the request count are read inside the slot, so they show the state at
        // that status and not the one after drain.
        seen.append({m_model->status().kind(), partner(), requestsTo("GET", syncDashboardPath)});
    });

    // Signed out, an opening clears the circle and syncs nothing.
    m_popup->popupDidAppear();
    drain();
    // The "Old P." set in build is gone, although the runtime itself was seeded with an account.
    EXPECT_EQ(partner(), std::nullopt);
    EXPECT_TRUE(witnesses().isEmpty());
    EXPECT_EQ(requestsTo("GET", syncDashboardPath), 0u);
    EXPECT_EQ(requestsTo("PUT", syncXPPath), 0u);

    // Signing in starts the sync of the new account, which fills the circle.
    testing::awaitTask(m_model->signIn(QuorvaneAccountProvider::Apple));
    drain();
    EXPECT_EQ(partner(), u"Jonah W."_s);
    EXPECT_EQ(requestsTo("GET", syncDashboardPath), 1u);

    // Signing out keeps the account while it runs, then clears the circle; neither step syncs again.
    seen.clear();
    testing::awaitTask(m_model->signOut());
    drain();
    // Two statuses are expected, one while the sign-out runs and one when it is done. The entries
    // are accessed by index below, hence the assertion.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].kind, UserSessionStatus::Kind::SigningOut);
    EXPECT_EQ(seen[0].partner, u"Jonah W."_s);
    EXPECT_EQ(seen[1].kind, UserSessionStatus::Kind::SignedOut);
    EXPECT_EQ(seen[1].partner, std::nullopt);
    // The requests were not cleared along with the statuses, so the one counted here is still that
    // of the sign-in.
    EXPECT_EQ(seen[1].dashboardRequests, 1u);
    EXPECT_TRUE(witnesses().isEmpty());
}

/// The daily recap over the popup, opened from the header's XP metric or by itself.
using PopupMetricRecap = PopupSignedInSync;

// The alias gives these tests a suite name of their own while they share the fixture. Each case
// opens the composer, clicks the XP metric, returns home and then asks for the recap that is due.
TEST_F(PopupMetricRecap, aClickTheComposerRefusesLeavesTheRecapUnseen)
{
    struct Case {
        const char *name;
        bool composerIsDirty;
        MenuBarPopupRoute routeAfterClick;
        bool opensByItselfOnHome;
    };
    const Case cases[] = {
        {"unsaved changes keep the composer, and home then offers the recap", true, MenuBarPopupRoute::createControl(),
            true},
        {"a clean composer gives way, and the recap counts as seen", false,
            MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Xp), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (m_sync)
            drain();
        m_popup.reset();
        m_sync.reset();
        // Forgets the record of the case before, so that the opening below stays on home and no
        // recap opens too early.
        m_latestRecapRecordID.reset();
        build(true, false);
        // The opening scores the finished days, which gives the XP metric something to recap.
        m_popup->popupDidAppear();
        drain();
        ASSERT_FALSE(m_runtime->runtime().dailyScoreRecords().isEmpty());
        ASSERT_EQ(m_popup->route(), MenuBarPopupRoute::home());

        // Set only after the opening, so the recap becomes due while the test is in control.
        m_latestRecapRecordID = u"record-1"_s;
        m_popup->openNewControl();
        m_popup->reportComposerDirty(c.composerIsDirty);
        // With unsaved changes the route stays on the composer. Without them it moves to the
        // recap's XP step, which marks the record as seen.
        m_popup->openXPRecap();
        EXPECT_EQ(m_popup->route(), c.routeAfterClick);
        EXPECT_FALSE(m_popup->presentedTray());

        // Clears the unsaved changes, so that the composer does not hold back the way home in the
        // first case.
        m_popup->setComposerDirty(false);
        m_popup->navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
        m_popup->presentDailyRecapIfDue();
        if (c.opensByItselfOnHome) {
            // An automatic recap starts at the streak step, while the click on the metric goes
            // straight to XP. The step and the source together show that this one opened by
            // itself.
            EXPECT_EQ(m_popup->route(), MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak));
            EXPECT_EQ(m_popup->dailyRecapEntrySource(), u"automatic"_s);
        } else {
            EXPECT_EQ(m_popup->route(), MenuBarPopupRoute::home());
        }
    }
}

} // namespace
} // namespace quorvane
