/*
 * Tests the popup's flow for actions that Hardcore controls guard, such as editing or deleting a
 * control, signing out, deleting the account or turning off blocking in a browser. A request
 * either runs at once or becomes a pending action with a tray, and the tray's step must be passed
 * before the action goes ahead. Actions that concern all controls walk from one guarded control to
 * the next. The fixture supplies a real runtime and banner presenter, while its host callbacks
 * record the pages and exits the flow asks for.
 */
#include "control-protection-fixture.h"

#include "popup/menu-bar-popup-control-protection.h"

#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/view-clock.h"
#include "popup-chrome/view-theme.h"

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Fixed ids let the tests compare whole actions and routes, which carry the id of the control they
// concern.
const QUuid workID = uuid(u"1a000000-0000-4000-8000-000000000001");
const QUuid eveningsID = uuid(u"2b000000-0000-4000-8000-000000000002");
const QUuid lateID = uuid(u"3c000000-0000-4000-8000-000000000003");

/// The popup's protection flow over the real runtime, rules and banner presenter; the popup around it is a
/// record of the pages it was asked for.
class PopupProtection : public ControlProtectionFixture {
protected:
    // Builds the flow on first use and returns the same one afterwards, so pending state survives
    // between calls in a test. Resetting m_flow makes the next call start with a new flow.
    MenuBarPopupControlProtection &flow()
    {
        if (!m_flow) {
            m_flow = std::make_unique<MenuBarPopupControlProtection>(runtime(), protection(), nullptr, banners,
                MenuBarPopupControlProtectionHost {
                    .route = [this] { return route; },
                    .requestRoute =
                        [this](MenuBarPopupRoute r, PopupNavigationDirection direction) {
                            // Requested routes are recorded without changing the current route,
                            // whereas navigate below records and also moves. The two lists let a
                            // test tell which way the flow chose.
                            requests.push_back({r, direction});
                        },
                    .navigate =
                        [this](MenuBarPopupRoute r, PopupNavigationDirection direction) {
                            route = r;
                            navigations.push_back({r, direction});
                        },
                    .clearComposerChanges = [this] { ++composerClears; },
                    .signOut = [this] { ++signOuts; },
                    .openAccountDeletion = [this] { ++accountDeletions; },
                    .partnerDisplayName = [] { return std::optional<QString>(u"Jane Doe"_s); },
                },
                m_scheduler, m_scheduler, QLocale(QLocale::English, QLocale::UnitedStates));
        }
        return *m_flow;
    }

    /// What the protected-action tray's button does, after a wait has run out.
    void passWait()
    {
        // A fatal assertion returns from this helper and not from the test that called it. The
        // check keeps the lines below from using a null tray.
        ASSERT_NE(flow().protectedActionTray(), nullptr);
        const std::optional<Date> end = flow().protectedActionTray()->waitEndsAt();
        ASSERT_TRUE(end);
        // Advances by what is left of the wait, so it works for waits of any length and for ones
        // already partly served. The floor of zero covers an end that has passed.
        advance(std::max(0.0, end->secondsSinceReference() - now().secondsSinceReference()));
        flow().protectedActionTray()->activate();
        QCoreApplication::processEvents();
    }

    ViewTheme theme {ViewAppearance {}};
    ViewClock clock {m_scheduler, m_scheduler};
    // Takes the clock and the theme by name in its initialiser, so both must stay declared above
    // it.
    MenuBarStatusBannerPresenter banners {clock, theme};
    MenuBarPopupRoute route = MenuBarPopupRoute::controlsList();
    std::vector<std::pair<MenuBarPopupRoute, PopupNavigationDirection>> requests;
    std::vector<std::pair<MenuBarPopupRoute, PopupNavigationDirection>> navigations;
    int composerClears = 0;
    int signOuts = 0;
    int accountDeletions = 0;
    // Declared last and so destroyed first, while the presenter it was given and the members its
    // callbacks reach through this are still alive.
    std::unique_ptr<MenuBarPopupControlProtection> m_flow;
};

TEST_F(PopupProtection, anUnguardedActionRunsAtOnce)
{
    Control plain = hardenedControl(workID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode);
    // With Hardcore mode removed, the partner code method no longer guards anything.
    plain.storedHardcoreMode.reset();
    Control granted = hardenedControl(eveningsID, u"Evenings"_s, secondsAgo(100), QuorvaneOverrideMethod::NoWayOut);
    // A grant that began ten seconds ago is still running, and it lets the edit through even under
    // NoWayOut.
    granted.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(secondsAgo(10));
    store({plain, granted});

    flow().requestProtectedAction(MacControlProtectedAction::edit(workID));
    flow().requestProtectedAction(MacControlProtectedAction::edit(eveningsID));
    // Both edits arrive as requested routes, in the order asked, with no tray in between.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], std::pair(MenuBarPopupRoute::editControl(workID), PopupNavigationDirection::Forward));
    EXPECT_EQ(requests[1], std::pair(MenuBarPopupRoute::editControl(eveningsID), PopupNavigationDirection::Forward));
    EXPECT_FALSE(flow().hasPendingProtectedAction());
}

TEST_F(PopupProtection, aProtectedDeleteWaitsThenDeletesWithUndo)
{
    // The second control shows that the deletion removes the one it was asked for and leaves the
    // other.
    store({hardenedControl(workID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait),
        hardenedControl(eveningsID, u"Evenings"_s, secondsAgo(8000), QuorvaneOverrideMethod::PartnerCode)});
    // The popup starts on the page of the control about to vanish, which is why the deletion has
    // to lead back to the list.
    route = MenuBarPopupRoute::controlDetails(workID);

    flow().requestProtectedAction(MacControlProtectedAction::remove(workID));
    // The wait is stored before the tray shows, so reopening continues it.
    const Control waiting = runtime().controls().first();
    ASSERT_TRUE(waiting.storedProtectionWait);
    // The wait holds its start and its length, 600 seconds, so the time left can be worked out
    // again at any later moment.
    EXPECT_EQ(*waiting.storedProtectionWait, QuorvaneControlProtectionWait(now(), 600));
    ASSERT_TRUE(flow().hasPendingProtectedAction());
    ASSERT_NE(flow().protectedActionTray(), nullptr);
    EXPECT_EQ(flow().protectedActionTray()->countdown()->text(), u"Locked for 10:00"_s);
    advance(200);
    flow().closeProtectedActionTray();
    flow().requestProtectedAction(MacControlProtectedAction::remove(workID));
    // Closing the tray does not restart the wait: 600 − 200 leaves 400 seconds, or 6:40.
    EXPECT_EQ(flow().protectedActionTray()->countdown()->text(), u"Locked for 6:40"_s);

    passWait();
    EXPECT_FALSE(flow().hasPendingProtectedAction());
    EXPECT_EQ(runtime().controls().size(), 1);
    // Pending composer changes are dropped along with the control they could belong to.
    EXPECT_EQ(composerClears, 1);
    ASSERT_EQ(navigations.size(), 1u);
    EXPECT_EQ(navigations[0], std::pair(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back));
    ASSERT_TRUE(banners.statusBanner());
    EXPECT_EQ(banners.statusBanner()->message, u"Control deleted."_s);
    EXPECT_TRUE(banners.statusBanner()->showsUndo);
    // The runtime has already lost the control at this point, and the presenter holds what is
    // needed to bring it back.
    ASSERT_TRUE(banners.hasPendingControlDeletion());

    // Undo is taken once the toast is on screen.
    advance(0.5);
    banners.undoPendingControlDeletion();
    // Gives the replacing toast time to appear before its message is read.
    advance(0.5);
    ASSERT_TRUE(banners.statusBanner());
    EXPECT_EQ(banners.statusBanner()->message, u"Control restored."_s);
    EXPECT_EQ(runtime().lastErrorMessage(), std::nullopt);
    const QList<Control> restored = runtime().controls();
    EXPECT_EQ(restored.size(), 2);
    // Looks for the id anywhere in the list, so the restored control's position is not fixed by
    // this test.
    EXPECT_TRUE(std::any_of(restored.begin(), restored.end(), [](const Control &c) { return c.id == workID; }));
}

TEST_F(PopupProtection, signingOutWalksThePendingControlsInOrder)
{
    Control evenings
        = hardenedControl(eveningsID, u"Evenings"_s, secondsAgo(8000), QuorvaneOverrideMethod::PartnerCode);
    // The middle control already has a running grant, so the walk passes over it without showing a
    // tray.
    evenings.storedProtectionGrant = QuorvaneControlProtectionGrant::startingAt(secondsAgo(10));
    store({hardenedControl(workID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait), evenings,
        hardenedControl(lateID, u"Late"_s, secondsAgo(7000), QuorvaneOverrideMethod::LongWait)});

    flow().requestSignOut();
    ASSERT_NE(flow().protectedActionTray(), nullptr);
    // The pending action names the control being asked about now, so its id changes as the walk
    // goes on.
    EXPECT_EQ(flow().pendingProtectedAction(), MacControlProtectedAction::signOut(workID));
    EXPECT_EQ(flow().protectedActionTray()->progressLabel(), u"CONTROL 1 OF 3"_s);
    passWait();
    ASSERT_NE(flow().protectedActionTray(), nullptr);
    EXPECT_EQ(flow().pendingProtectedAction(), MacControlProtectedAction::signOut(lateID));
    // The granted control still counts towards the total, so the label goes from 1 of 3 straight
    // to 3 of 3.
    EXPECT_EQ(flow().protectedActionTray()->progressLabel(), u"CONTROL 3 OF 3"_s);
    // One passed step is not enough: signing out has to wait for the last guarded control.
    EXPECT_EQ(signOuts, 0);
    passWait();
    EXPECT_FALSE(flow().hasPendingProtectedAction());
    EXPECT_EQ(signOuts, 1);
}

TEST_F(PopupProtection, deletingTheAccountAsksWhatSigningOutAsks)
{
    struct Case {
        const char *name;
        // A pointer to member lets both rows go through the same steps, with the request as the
        // one thing that varies.
        void (MenuBarPopupControlProtection::*request)();
        int signOuts;
        int accountDeletions;
    } const cases[] = {
        {"sign out", &MenuBarPopupControlProtection::requestSignOut, 1, 0},
        {"delete account", &MenuBarPopupControlProtection::requestAccountDeletion, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's flow so that nothing pending is carried into this one. The
        // runtime stays, and store sets its controls again.
        m_flow.reset();
        signOuts = 0;
        accountDeletions = 0;

        // A partner's code guards both doors with the same tray and words.
        store({hardenedControl(workID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode)});
        (flow().*c.request)();
        ASSERT_NE(flow().protectedActionTray(), nullptr);
        // Account deletion also shows up as a signOut action, so the pending action by itself does
        // not tell which exit was asked for.
        EXPECT_EQ(flow().pendingProtectedAction(), MacControlProtectedAction::signOut(workID));
        EXPECT_EQ(flow().protectedActionTray()->state(), MenuBarControlProtectionTrayModel::State::PartnerCode);
        EXPECT_EQ(flow().protectedActionTray()->reasonAccessibleText(), u"Work is keeping sign out locked."_s);
        flow().closeProtectedActionTray();
        // Closing the tray abandons the request, and neither exit is taken.
        EXPECT_EQ(signOuts + accountDeletions, 0);

        // Once the step is passed, the door asked for opens, and only that one.
        store({hardenedControl(workID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait)});
        (flow().*c.request)();
        passWait();
        EXPECT_FALSE(flow().hasPendingProtectedAction());
        EXPECT_EQ(signOuts, c.signOuts);
        EXPECT_EQ(accountDeletions, c.accountDeletions);

        // Nothing pending: at once.
        store({});
        (flow().*c.request)();
        // The counters keep their earlier value, so a second run makes 2 for the exit asked for,
        // while 2 × 0 keeps the other at 0.
        EXPECT_EQ(signOuts, 2 * c.signOuts);
        EXPECT_EQ(accountDeletions, 2 * c.accountDeletions);
    }
}

TEST_F(PopupProtection, aWalkOfHourLongWaitsReachesItsAction)
{
    const auto hourWait = QuorvaneOverrideSettings::timedSession(60);
    Control work = hardenedControl(workID, u"Work"_s, secondsAgo(9000), QuorvaneOverrideMethod::LongWait);
    // Replaces the ten-minute wait with an hour, long enough for the first control's grant to run
    // out while the second is still waiting.
    work.unlockSettings = hourWait;
    Control evenings = hardenedControl(eveningsID, u"Evenings"_s, secondsAgo(8000), QuorvaneOverrideMethod::LongWait);
    evenings.unlockSettings = hourWait;
    store({work, evenings});
    // Blocking must be on in Chrome first, or turning it off would prove nothing.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, now());

    flow().requestBrowserProtectionChange(MacBrowserProtectionAction::disableBrowser(SupportedBrowser::GoogleChrome));
    EXPECT_EQ(
        flow().protectedActionTray()->reasonAccessibleText(), u"Work is preventing turning off blocking in Chrome."_s);
    passWait();
    // The action wraps the browser change together with the control being asked, so the change
    // itself survives the move to the next control.
    EXPECT_EQ(flow().pendingProtectedAction(),
        MacControlProtectedAction::browserBlocking(
            eveningsID, MacBrowserProtectionAction::disableBrowser(SupportedBrowser::GoogleChrome)));
    // By now the first grant has expired. The walk must still finish, since asking the first
    // control again would send it round without end.
    passWait();
    EXPECT_FALSE(flow().hasPendingProtectedAction());
    EXPECT_FALSE(runtime().includedBrowserIds().contains(u"com.google.Chrome"_s));
    // With the walk over, the first control's expired grant no longer counts.
    EXPECT_EQ(protection().nextPendingQuitProtectionItem(now())->id(), workID);
}

TEST_F(PopupProtection, browserChangesGoThroughAtOnceWhenNothingIsPending)
{
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, now());
    flow().requestBrowserProtectionChange(MacBrowserProtectionAction::disableBrowser(SupportedBrowser::GoogleChrome));
    // No controls are stored yet, so the change takes effect inside the request.
    EXPECT_FALSE(runtime().includedBrowserIds().contains(u"com.google.Chrome"_s));
    EXPECT_FALSE(flow().hasPendingProtectedAction());

    store({hardenedControl(workID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode)});
    // Turned on again because the first half of the test switched it off.
    runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, now());
    flow().requestBrowserProtectionChange(MacBrowserProtectionAction::disableBrowser(SupportedBrowser::GoogleChrome));
    // While the tray is up the browser stays included. The change is held back and not applied
    // early.
    EXPECT_TRUE(runtime().includedBrowserIds().contains(u"com.google.Chrome"_s));
    ASSERT_NE(flow().protectedActionTray(), nullptr);
    EXPECT_EQ(flow().protectedActionTray()->state(), MenuBarControlProtectionTrayModel::State::PartnerCode);
}

TEST_F(PopupProtection, aFailedAuthorisationDropsTheActionWithABanner)
{
    store({hardenedControl(workID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode)});
    flow().requestProtectedAction(MacControlProtectedAction::remove(workID));
    // Copied by value, since the flow drops its own when the tray closes and the copy is needed
    // for later comparisons.
    const MacControlProtectedAction pending = *flow().pendingProtectedAction();

    // An answer for an action that was replaced meanwhile does nothing.
    flow().completeProtectedAction(MacControlProtectedAction::edit(workID));
    // The answer named the same control but a different action, and the whole action has to match.
    EXPECT_TRUE(flow().hasPendingProtectedAction());
    EXPECT_FALSE(banners.statusBanner());

    // A code verified in a tray that then closed cannot authorise the next request.
    testing::awaitTask(protection().verifyPartnerCode(workID, QString::fromLatin1(m_server.partnerCode), {}));
    flow().closeProtectedActionTray();
    // Closing the tray throws the verification away, so a verified code lasts no longer than the
    // tray it was entered in.
    EXPECT_FALSE(protection().hasVerifiedPartnerCode(workID));
    flow().requestProtectedAction(MacControlProtectedAction::remove(workID));
    ASSERT_EQ(flow().pendingProtectedAction(), pending);

    // Without a verified code the runtime refuses: the action is dropped and nothing is deleted.
    flow().completeProtectedAction(pending);
    // A refusal ends the request instead of leaving the tray waiting, so trying again means making
    // a new request.
    EXPECT_FALSE(flow().hasPendingProtectedAction());
    ASSERT_TRUE(banners.statusBanner());
    EXPECT_EQ(banners.statusBanner()->message, u"That control is no longer available."_s);
    // Nothing was deleted, so there is nothing to undo.
    EXPECT_FALSE(banners.statusBanner()->showsUndo);
    EXPECT_EQ(runtime().controls().size(), 1);
}

TEST_F(PopupProtection, aControlThatGoesAwayEmptiesItsTray)
{
    store({hardenedControl(workID, u"Work"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode),
        hardenedControl(eveningsID, u"Evenings"_s, secondsAgo(100), QuorvaneOverrideMethod::PartnerCode)});
    flow().requestProtectedAction(MacControlProtectedAction::edit(workID));
    ASSERT_NE(flow().protectedActionTray(), nullptr);
    // Deletes through the runtime directly, behind the flow's back, as a change from elsewhere
    // would.
    ASSERT_TRUE(runtime().controlEditing().deleteControl(workID));
    EXPECT_EQ(flow().protectedActionTray(), nullptr);
    // The tray is gone but the action is still pending, so code that reads the pending action must
    // not assume that a tray exists.
    EXPECT_TRUE(flow().hasPendingProtectedAction());
}

} // namespace
} // namespace quorvane
