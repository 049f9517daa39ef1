/*
 * Runs the popup's home refresh against a real runtime, a session model and a fake server, and
 * follows what an opening, a closing or a navigation sets off. Two measures recur: the refresh
 * token, which rises with each snapshot taken, and the number of PUT requests to the streak path.
 * Both are compared with values read beforehand, because the tests care about the difference. The
 * fixture has to be built before anything else is used, and drained before results that depend on
 * finished refreshes are read. First-frame work either runs at once or is held until the test
 * draws the frame.
 */
#include "focus-runtime-fixture.h"
#include "popup-test-support.h"
#include "user-session-model-test-support.h"

#include "focus-runtime/recap/daily-recap-latest-presented-id-key.h"
#include "popup/menu-bar-popup-home-refresh.h"

#include "defaults/user-defaults.h"

#include "qt-printers.h"
#include "runtime-seeding.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

constexpr auto streakPath = "/api/v1/account/streak";

/// The popup over a real runtime and a session model that talks to the fake web API server.
class PopupHomeRefresh : public testing::UserSessionModelFixture {
public:
    PopupHomeRefresh()
        : m_coordinator(nullptr, [] {})
        , m_telemetryHub([] { return false; })
    {
    }

    /// `runtimeAccount` is whose data the runtime holds live; `sessionAccount` who is signed in (none: signed out).
    void build(std::optional<QString> sessionAccount, std::optional<QString> runtimeAccount, bool allowsNetworkSync)
    {
        // A refresh still publishing finishes before its owner goes.
        if (m_refresh)
            drain();
        // The popup goes first because it was handed the address of the refresh, and the refresh
        // goes before the runtime and the session model it was built from. Replacing the runtime
        // first would leave both pointing at destroyed objects.
        m_popup.reset();
        m_refresh.reset();
        m_runtime = std::make_unique<testing_support::FocusRuntimeHost>();
        if (runtimeAccount) {
            m_runtime->signIn(*runtimeAccount);
            // A control in force for some days gives the streak finished days to publish.
            Control control;
            control.id = QUuid::createUuid();
            control.name = u"Evening news"_s;
            // 3 * 86400 is 259200 seconds, so the control dates from exactly three days before the
            // scheduler's current time.
            control.createdAt = m_runtime->m_scheduler.now().addingSeconds(-3 * 86400);
            quorvane::testing::commitControls(m_runtime->runtime(), {control}, m_runtime->m_scheduler.now());
        }
        // The session account is set up independently of the runtime's account, which lets a test
        // make the two disagree.
        m_model = makeModel(sessionAccount ? UserSessionStatus::signedIn(storeSignedIn(sessionAccount->toStdString()))
                                           : UserSessionStatus::signedOut());
        m_refresh = std::make_unique<MenuBarPopupHomeRefresh>(
            m_runtime->runtime(), m_model.get(), m_runtime->m_scheduler, allowsNetworkSync);
        // The environment takes addresses of objects that belong to this build, so the popup has
        // to be made last and made anew each time. The interaction, the quit coordinator and the
        // page registry belong to the fixture instead and keep their state from one build to the
        // next. The recap id is read through the lambda whenever it is asked for, so a test can
        // change it without building again.
        m_popup = std::make_unique<MenuBarPopupViewModel>(
            MenuBarPopupViewModelEnvironment {.clock = m_runtime->m_scheduler,
                .scheduler = m_runtime->m_scheduler,
                .interaction = m_interaction,
                .telemetry = m_telemetryHub,
                .quitCoordinator = &m_coordinator,
                .runtime = &m_runtime->runtime(),
                .accountModel = m_model.get(),
                .homeRefresh = m_refresh.get(),
                .latestRecapRecordID = [this](const HomeDashboardSnapshot &) { return m_latestRecapRecordID; },
                .afterFirstFrame =
                    [this](std::function<void()> work) {
                        // The flag is looked at when the work arrives, not when the popup is
                        // built. Work that is not held runs inside the call that handed it over.
                        if (m_holdsFirstFrames)
                            m_waitingForFrame.push_back(std::move(work));
                        else
                            work();
                    }},
            m_pages);
    }

    /// The panel draws its first frame: what waited for it runs.
    void drawFirstFrame()
    {
        // The queue is emptied before its work runs. Anything queued by that work waits for the
        // next frame and cannot disturb this loop.
        for (const auto &work : std::exchange(m_waitingForFrame, {}))
            work();
    }

    ~PopupHomeRefresh() override
    {
        // A test that never called build has no refresh and no runtime, and draining would then
        // dereference null.
        if (m_refresh)
            drain();
    }

    /// Runs the event loop and virtual time until the refreshes started so far are over.
    void drain()
    {
        // Each check moves virtual time on by 0.1 while the event loop handles the replies of the
        // fake server, so both timers and requests can make progress. A refresh that does not end
        // is reported as a failure, but the test carries on after it.
        EXPECT_TRUE(testing::runEventLoopUntil([this] {
            m_runtime->m_scheduler.advance(0.1);
            return !m_refresh->isRefreshing();
        }));
    }

    // The order of these members matters, since they are destroyed from the last to the first.
    // Held work goes before the popup, the popup before the refresh, the refresh before the
    // session model, and all of them before the runtime.
    std::unique_ptr<testing_support::FocusRuntimeHost> m_runtime;
    MenuBarPopupInteraction m_interaction;
    MacAppQuitCoordinator m_coordinator;
    QuorvaneTelemetry m_telemetryHub;
    MenuBarPopupPageRegistry m_pages;
    std::unique_ptr<UserSessionModel> m_model;
    std::unique_ptr<MenuBarPopupHomeRefresh> m_refresh;
    std::unique_ptr<MenuBarPopupViewModel> m_popup;
    // With an id that has not been presented yet, an opening leads to the recap. Tests that expect
    // to stay on home reset it first.
    std::optional<QString> m_latestRecapRecordID = u"record-1"_s;
    /// Whether the popup waits for a first frame that `drawFirstFrame` draws, as a panel on screen does.
    bool m_holdsFirstFrames = false;
    std::vector<std::function<void()>> m_waitingForFrame;
};

TEST_F(PopupHomeRefresh, publishesTheStreakOnlyThroughEveryGate)
{
    struct Case {
        const char *name;
        std::optional<QString> sessionAccount;
        std::optional<QString> runtimeAccount;
        bool allowsNetworkSync;
        bool publishes;
    };
    // A streak is published when someone is signed in, the runtime holds that same account and
    // network sync is on. Each row after the first breaks one of these conditions.
    const Case cases[] = {
        {"signed in, own data, sync on", u"account-1"_s, u"account-1"_s, true, true},
        {"network sync off", u"account-1"_s, u"account-1"_s, false, false},
        {"signed out", std::nullopt, u"account-1"_s, true, false},
        {"runtime holds another account", u"account-1"_s, u"account-2"_s, true, false},
        {"runtime holds no account", u"account-1"_s, std::nullopt, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests add up over all rows, so the count is taken anew for each one. Reading it
        // before the build means a request sent during the build would show up too.
        const std::size_t before = requestsTo("PUT", streakPath);
        build(c.sessionAccount, c.runtimeAccount, c.allowsNetworkSync);
        // Confirms the premise of the rows with matching accounts: the runtime's activity user and
        // the signed-in user are the same id. Without this, the row with sync off could pass for
        // the wrong reason.
        if (c.sessionAccount && c.runtimeAccount == c.sessionAccount) {
            ASSERT_TRUE(m_model->currentAccount());
            EXPECT_EQ(m_runtime->runtime().activeActivityUserID(), m_model->currentAccount()->user.id);
        }
        EXPECT_EQ(testing::awaitTask(m_refresh->publishStreakAndXP()), c.publishes);
        // The returned flag alone would not show that a refused publish stayed off the network, so
        // the requests are counted as well.
        EXPECT_EQ(requestsTo("PUT", streakPath) - before, c.publishes ? 1u : 0u);
    }
}

TEST_F(PopupHomeRefresh, openingSequence)
{
    struct Case {
        const char *name;
        std::optional<MenuBarPopupRoute> request;
        bool quitPending;
        MenuBarPopupRoute route;
        std::optional<MenuBarPopupTrayRoute::Kind> tray;
        bool refreshesHome;
    };
    const Case cases[] = {
        {"plain opening refreshes home", std::nullopt, false, MenuBarPopupRoute::home(), std::nullopt, true},
        {"request to the composer", MenuBarPopupRoute::createControl(), false, MenuBarPopupRoute::createControl(),
            std::nullopt, false},
        {"pending quit wins over the request", MenuBarPopupRoute::createControl(), true, MenuBarPopupRoute::settings(),
            MenuBarPopupTrayRoute::Kind::QuitConfirmation, false},
    };
    // No finished day to recap: the opening itself is under test.
    m_latestRecapRecordID.reset();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(u"account-1"_s, u"account-1"_s, true);
        // The request and the pending quit are both in place before the popup appears, because the
        // opening is what picks between them.
        if (c.request)
            m_interaction.setRouteRequest(
                MenuBarPopupRouteRequest::make(*c.request, PopupNavigationDirection::Forward));
        if (c.quitPending)
            m_coordinator.beginConfirmation(m_runtime->m_scheduler.now());
        const quint64 tokenBefore = m_refresh->refreshToken();
        const std::size_t publishedBefore = requestsTo("PUT", streakPath);
        // Frames are not held in this test, so the home refresh may begin inside this call. The
        // token is therefore only required to have grown here, and its exact value is checked
        // after draining.
        m_popup->popupDidAppear();
        // Every opening freezes a fresh snapshot at once.
        EXPECT_GT(m_refresh->refreshToken(), tokenBefore);
        EXPECT_TRUE(m_refresh->frozenSnapshot());
        drain();
        EXPECT_EQ(m_popup->route(), c.route);
        const auto tray = m_popup->presentedTray() ? std::optional(m_popup->presentedTray()->kind()) : std::nullopt;
        EXPECT_EQ(tray, c.tray);
        EXPECT_EQ(requestsTo("PUT", streakPath) - publishedBefore, c.refreshesHome ? 1u : 0u);
        // The opening takes one snapshot and the home refresh a second, giving +2 on home. A
        // requested composer or a pending quit leaves home, so only the +1 of the opening remains.
        EXPECT_EQ(m_refresh->refreshToken(), tokenBefore + (c.refreshesHome ? 2 : 1));
        // An editing route may keep the popup from closing, so the check is waived there. On the
        // other routes closing has to be allowed.
        EXPECT_TRUE(m_interaction.allowsClose() || c.route.isEditingRoute());
        m_popup->popupDidDisappear();
        EXPECT_FALSE(m_refresh->frozenSnapshot());
        // The coordinator outlives the build, so a confirmation left pending would decide the
        // route of a following row.
        m_coordinator.clearConfirmationRequest();
    }
}

TEST_F(PopupHomeRefresh, theBrowserAndTheAccountCatchUpAfterTheFirstFrame)
{
    enum class Next { DrawFrame, CloseFirst, ReopenFirst };
    struct Case {
        const char *name;
        Next next;
        /// Snapshots taken by the openings, and streaks published, once the frames are drawn.
        quint64 snapshots;
        std::size_t published;
    };
    // Drawn normally, the opening takes one snapshot and the refresh after the frame another,
    // which makes 2. Closed first, only the opening's snapshot counts. Reopened, the two openings
    // give 2 and a single refresh makes 3, although the work of both openings is queued by then.
    const Case cases[] = {
        {"frame drawn", Next::DrawFrame, 2, 1},
        {"closed before its frame", Next::CloseFirst, 1, 0},
        {"reopened before the first opening's frame", Next::ReopenFirst, 3, 1},
    };
    m_latestRecapRecordID.reset();
    m_holdsFirstFrames = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(u"account-1"_s, u"account-1"_s, true);
        const quint64 tokenBefore = m_refresh->refreshToken();
        const std::size_t publishedBefore = requestsTo("PUT", streakPath);
        m_popup->popupDidAppear();
        drain();
        // The first frame shows the snapshot of the opening; nothing else has run yet.
        EXPECT_EQ(m_refresh->refreshToken(), tokenBefore + 1);
        EXPECT_EQ(requestsTo("PUT", streakPath), publishedBefore);
        // Both remaining cases close the popup while its work is still queued. The reopening case
        // then appears again, so work from a closed opening and from a current one wait side by
        // side.
        if (c.next != Next::DrawFrame)
            m_popup->popupDidDisappear();
        if (c.next == Next::ReopenFirst)
            m_popup->popupDidAppear();
        // Held work is not withdrawn on closing, so the work of a closed opening still runs here
        // and has to come to nothing by itself.
        drawFirstFrame();
        drain();
        EXPECT_EQ(m_refresh->refreshToken(), tokenBefore + c.snapshots);
        EXPECT_EQ(requestsTo("PUT", streakPath) - publishedBefore, c.published);
    }
}

TEST_F(PopupHomeRefresh, nothingRefreshesOffHome)
{
    build(u"account-1"_s, u"account-1"_s, true);
    m_popup->navigate(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
    const quint64 tokenBefore = m_refresh->refreshToken();
    const std::size_t publishedBefore = requestsTo("PUT", streakPath);
    // The popup is on settings, so the condition answers false and neither a snapshot nor a
    // request may follow.
    m_refresh->refreshIfShown([this] { return m_popup->route().kind() == MenuBarPopupRoute::Kind::Home; });
    drain();
    EXPECT_EQ(m_refresh->refreshToken(), tokenBefore);
    EXPECT_EQ(requestsTo("PUT", streakPath), publishedBefore);
    // Coming back to home refreshes it.
    m_popup->navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    drain();
    // Only +1 this time, against +2 in the opening test: the popup never appeared here, so there
    // is no opening snapshot to add to the one from the refresh.
    EXPECT_EQ(m_refresh->refreshToken(), tokenBefore + 1);
    EXPECT_EQ(requestsTo("PUT", streakPath), publishedBefore + 1);
}

TEST_F(PopupHomeRefresh, theAutomaticRecapOpensOncePerFinishedDay)
{
    // One build serves the whole test. The day last presented is kept in the defaults of this
    // runtime, and a second build would replace them.
    build(u"account-1"_s, u"account-1"_s, true);
    m_popup->popupDidAppear();
    drain();
    EXPECT_EQ(m_popup->route(), MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak));
    EXPECT_EQ(m_popup->dailyRecapEntrySource(), u"automatic"_s);
    // Leaving the recap before closing means that a recap seen after the next opening must have
    // been started by that opening.
    m_popup->resetRoute();
    m_popup->popupDidDisappear();

    // The same day again: no recap.
    m_popup->popupDidAppear();
    drain();
    EXPECT_EQ(m_popup->route(), MenuBarPopupRoute::home());
    m_popup->popupDidDisappear();

    // A newly finished day opens it again.
    m_latestRecapRecordID = u"record-2"_s;
    m_popup->popupDidAppear();
    drain();
    EXPECT_EQ(m_popup->route(), MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak));
    m_popup->resetRoute();
    m_popup->popupDidDisappear();

    // A stored day that cannot be read keeps the recap from opening by itself, and is left as it is.
    UserDefaults &defaults = m_runtime->runtime().store().defaults();
    const std::optional<QString> key = dailyRecapLatestPresentedIDKey(u"account-1"_s, defaults);
    // The key is optional and is dereferenced below, so the test stops here if there is none.
    ASSERT_TRUE(key);
    // An integer takes the place of the record id, which is text, so the stored value exists but
    // cannot be read as an id.
    defaults.set(*key, DefaultsValue::integer(7));
    // A new id opened the recap in the step before, so staying on home now can be put down to the
    // unreadable value.
    m_latestRecapRecordID = u"record-3"_s;
    m_popup->popupDidAppear();
    drain();
    EXPECT_EQ(m_popup->route(), MenuBarPopupRoute::home());
    EXPECT_EQ(defaults.integer(*key), 7);
}

} // namespace
} // namespace quorvane
