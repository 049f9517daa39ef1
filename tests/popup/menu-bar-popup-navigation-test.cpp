/*
 * Checks where the popup's view model goes for each way of moving, and how a tray, unsaved
 * composer edits or a waiting quit change that. A table holds one start, one operation and one
 * expected end per row; its fixture arranges the popup, runs the operation and compares the
 * outcome. The plain tests after it play longer sequences in which the popup shares state with the
 * quit coordinator, the panel interaction and the status banner. Timed effects run on a scheduler
 * that the tests advance by hand. GoogleTest builds a new fixture for each test and row, so only
 * loops inside one test have to tidy up after themselves.
 */
#include "popup-test-support.h"

#include "qt-printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing::PopupViewModelFixture;
using Kind = MenuBarPopupRoute::Kind;
using TrayKind = MenuBarPopupTrayRoute::Kind;

// Details, edit and quick add are all built from this one identifier, so a row such as
// back_quick_add proves that the popup returns to the details of the same control, not just to a
// details page.
const QUuid controlA {u"{6D7C1B1E-6F43-4C8B-9B1F-1F0F6E0C2A11}"_s};

constexpr auto forward = PopupNavigationDirection::Forward;
constexpr auto back = PopupNavigationDirection::Back;
// Expected wherever the recap is left for home: back, escape, close and reset all report it there,
// while the other pages report a back move.
constexpr auto none = PopupNavigationDirection::None;
/// A direction that no move hands out: the popup starts with it, so that any move shows.
constexpr auto unmoved = static_cast<PopupNavigationDirection>(7);

// The operations differ mainly in what stops them. Navigate goes ahead despite unsaved edits,
// where Request is refused by a dirty composer. Back leaves a dirty create page but not a dirty
// edit page; Escape stays on both and still answers true. Close is refused on the create and
// quick-add pages even when they are clean. Reset goes home even from a dirty edit page.
enum class Operation { Navigate, Request, Back, Escape, Close, Reset, Dismiss };

/// What is in front of the page before the operation.
enum class Front {
    Nothing,
    ControlsInfoTray,
    // Shows the same tray as the next value, but here the coordinator waits for an answer. That
    // difference decides whether a navigation keeps the tray or closes it, and closing it by
    // Escape or Dismiss withdraws the quit.
    QuitTrayWithPendingQuit,
    QuitTrayWithoutQuit,
    ProtectedAction,
    RecapTopic,
    // The quit is held up by a protected control and has not reached its confirmation. Escape is
    // used up by withdrawing from this, so the popup stays on its page.
    QuitProtectionStep
};

// Rows fill these fields by position. An operation without a target therefore still writes home
// and forward to reach the expected values, while the defaulted fields at the end can be left off.
// A new field in the middle shifts the meaning of each row.
struct NavigationCase {
    // Also becomes the test's name through the generator at the end of the table, so it must be
    // unique and hold only letters, digits and underscores.
    const char *name;
    MenuBarPopupRoute start;
    // May be set off the composer too: request_dirty_off_composer_is_no_guard starts on home with
    // it and expects the request to pass and the flag to be cleared.
    bool isDirty;
    Front front;
    Operation operation;
    /// The target of Navigate and Request.
    MenuBarPopupRoute target = MenuBarPopupRoute::home();
    // Read by Navigate and Request only.
    PopupNavigationDirection targetDirection = forward;

    MenuBarPopupRoute route;
    // Expecting unmoved states that the operation made no move at all. Comparing routes alone
    // could not tell that from a move to the page already shown, as in back_home.
    PopupNavigationDirection direction;
    // Empty means that no tray may be left showing.
    std::optional<TrayKind> tray;
    bool dirtyAfter;
    /// Escape's and Close's answer.
    bool answer = true;
    // True in a single row, navigate_keeps_pending_quit_tray: moving from settings to social
    // leaves the quit waiting and its tray up. To set it a row must write the answer before it as
    // well.
    bool quitStillPending = false;
};

// Splits each row into arranging, acting and comparing. The popup, the coordinator and the
// protection come from the base fixture, and viewModel() hands the same popup to all three steps.
class PopupNavigation : public PopupViewModelFixture, public ::testing::WithParamInterface<NavigationCase> {
protected:
    /// Puts the popup on `start` with `front` in front of it, unmoved.
    void arrange(const NavigationCase &c)
    {
        MenuBarPopupViewModel &popup = viewModel();
        // Comes before the navigation below because beginning a confirmation itself moves the
        // popup to settings. The other way round, that move would replace the start page and the
        // unmoved direction. The tray survives the navigation since its quit is still waiting.
        if (c.front == Front::QuitTrayWithPendingQuit)
            m_coordinator.beginConfirmation(m_scheduler.now());
        if (c.front == Front::QuitProtectionStep) {
            // The control has to be waiting before the confirmation begins. Begun without one, the
            // coordinator goes straight to a pending confirmation, which is the other quit case.
            m_protection.addWaitingControl();
            m_coordinator.beginConfirmation(m_scheduler.now());
        }
        // Passes the odd direction on purpose. After a refused operation, as in
        // back_edit_dirty_stays, it must still be there, whereas a real move overwrites it.
        popup.navigate(c.start, unmoved);
        // Set after the navigation, because arriving on a page that is not a composer clears the
        // flag; a row that starts dirty on home would otherwise lose it.
        popup.setComposerDirty(c.isDirty);
        // These go in front last, since a navigation closes a tray that has no waiting quit behind
        // it.
        switch (c.front) {
        case Front::ControlsInfoTray:
            popup.presentTray(MenuBarPopupTrayRoute::controlsInfo());
            break;
        case Front::QuitTrayWithoutQuit:
            popup.presentTray(MenuBarPopupTrayRoute::quitConfirmation());
            break;
        case Front::ProtectedAction:
            popup.setPendingProtectedAction(true);
            break;
        case Front::RecapTopic:
            popup.setDailyRecapInfoTopic(MenuBarDailyRecapStep::Xp);
            break;
        // Nothing is left to do for these: the two quit cases were begun before the navigation.
        case Front::Nothing:
        case Front::QuitTrayWithPendingQuit:
        case Front::QuitProtectionStep:
            break;
        }
        // Checks the setup itself. A row like reset_edit_dirty expects a clean composer at the
        // end, and would pass for the wrong reason had the flag never been set.
        ASSERT_EQ(popup.route(), c.start);
        ASSERT_EQ(popup.isComposerDirty(), c.isDirty);
    }

    // Escape and Close hand back the popup's own answer. The other operations have none and return
    // true, which matches the default in the table, so their rows need not mention it.
    bool act(const NavigationCase &c)
    {
        MenuBarPopupViewModel &popup = viewModel();
        switch (c.operation) {
        case Operation::Navigate:
            popup.navigate(c.target, c.targetDirection);
            return true;
        case Operation::Request:
            popup.requestNavigation(c.target, c.targetDirection);
            return true;
        case Operation::Back:
            popup.goBack();
            return true;
        case Operation::Escape:
            return popup.handleEscape();
        case Operation::Close:
            return popup.handleCloseRequest();
        case Operation::Reset:
            popup.resetRoute();
            return true;
        case Operation::Dismiss:
            popup.dismissTray();
            return true;
        }
        // Reached only by a value outside the enumeration; false then fails a row that relies on
        // the default answer.
        return false;
    }
};

// Compares the whole outcome for each row, so that a right route cannot hide a wrong side effect.
// Take back_edit_dirty_stays: the popup starts on edit, dirty and unmoved; going back is refused,
// so route, direction and flag must all be what they were, with no tray and no pending quit.
TEST_P(PopupNavigation, movesAsTheTableSays)
{
    const NavigationCase &c = GetParam();
    arrange(c);
    const bool answer = act(c);
    const MenuBarPopupViewModel &popup = viewModel();
    EXPECT_EQ(popup.route(), c.route);
    EXPECT_EQ(popup.routeDirection(), c.direction);
    // Reduced to the kind, because the table names trays by kind and a tray may carry more than
    // that.
    const std::optional<TrayKind> tray
        = popup.presentedTray() ? std::optional(popup.presentedTray()->kind()) : std::nullopt;
    EXPECT_EQ(tray, c.tray);
    EXPECT_EQ(popup.isComposerDirty(), c.dirtyAfter);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(m_coordinator.hasPendingConfirmation(), c.quitStillPending);
    // Applies to each row with this front, without a column of its own: Back and Escape both use
    // themselves up on dropping the action. A new row whose operation keeps the action would need
    // this check changed.
    if (c.front == Front::ProtectedAction) {
        EXPECT_FALSE(popup.hasPendingProtectedAction());
    }
    if (c.front == Front::RecapTopic) {
        EXPECT_FALSE(popup.dailyRecapInfoTopic().has_value());
    }
    // No operation in the table may end the application, not even while a quit waits; that takes
    // confirmQuit.
    EXPECT_EQ(m_terminateCount, 0);
}

// Short names for the table's rows. The ones for a control are built from controlA, which is
// defined earlier in the same file and so is initialised first.
const MenuBarPopupRoute home = MenuBarPopupRoute::home();
const MenuBarPopupRoute controlsList = MenuBarPopupRoute::controlsList();
const MenuBarPopupRoute details = MenuBarPopupRoute::controlDetails(controlA);
const MenuBarPopupRoute edit = MenuBarPopupRoute::editControl(controlA);
const MenuBarPopupRoute create = MenuBarPopupRoute::createControl();
const MenuBarPopupRoute quickAdd = MenuBarPopupRoute::addControlTargets(controlA);
const MenuBarPopupRoute social = MenuBarPopupRoute::social();
const MenuBarPopupRoute settings = MenuBarPopupRoute::settings();
const MenuBarPopupRoute recap = MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PopupNavigation, ::testing::Values(
    // Back on every route.
    NavigationCase {"back_home", home, false, Front::Nothing, Operation::Back, home, forward, home, unmoved, {}, false},
    NavigationCase {"back_list", controlsList, false, Front::Nothing, Operation::Back, home, forward, home, back, {}, false},
    NavigationCase {"back_details", details, false, Front::Nothing, Operation::Back, home, forward, controlsList, back, {}, false},
    NavigationCase {"back_social", social, false, Front::Nothing, Operation::Back, home, forward, home, back, {}, false},
    NavigationCase {"back_settings", settings, false, Front::Nothing, Operation::Back, home, forward, home, back, {}, false},
    NavigationCase {"back_recap", recap, false, Front::Nothing, Operation::Back, home, forward, home, none, {}, false},
    NavigationCase {"back_quick_add", quickAdd, true, Front::Nothing, Operation::Back, home, forward, details, back, {}, false},
    NavigationCase {"back_create_dirty_leaves", create, true, Front::Nothing, Operation::Back, home, forward, controlsList, back, {}, false},
    NavigationCase {"back_edit_dirty_stays", edit, true, Front::Nothing, Operation::Back, home, forward, edit, unmoved, {}, true},
    NavigationCase {"back_edit_clean_leaves", edit, false, Front::Nothing, Operation::Back, home, forward, controlsList, back, {}, false},
    NavigationCase {"back_closes_tray_first", social, false, Front::ControlsInfoTray, Operation::Back, home, forward, social, unmoved, {}, false},
    NavigationCase {"back_drops_protected_action_first", details, false, Front::ProtectedAction, Operation::Back, home, forward, details, unmoved, {}, false},
    // Escape on every route.
    NavigationCase {"escape_home", home, false, Front::Nothing, Operation::Escape, home, forward, home, unmoved, {}, false, false},
    NavigationCase {"escape_list", controlsList, false, Front::Nothing, Operation::Escape, home, forward, home, back, {}, false},
    NavigationCase {"escape_details", details, false, Front::Nothing, Operation::Escape, home, forward, controlsList, back, {}, false},
    NavigationCase {"escape_social", social, false, Front::Nothing, Operation::Escape, home, forward, home, back, {}, false},
    NavigationCase {"escape_settings", settings, false, Front::Nothing, Operation::Escape, home, forward, home, back, {}, false},
    NavigationCase {"escape_recap", recap, false, Front::Nothing, Operation::Escape, home, forward, home, none, {}, false},
    NavigationCase {"escape_quick_add", quickAdd, false, Front::Nothing, Operation::Escape, home, forward, details, back, {}, false},
    NavigationCase {"escape_create_dirty_used", create, true, Front::Nothing, Operation::Escape, home, forward, create, unmoved, {}, true},
    NavigationCase {"escape_edit_dirty_used", edit, true, Front::Nothing, Operation::Escape, home, forward, edit, unmoved, {}, true},
    NavigationCase {"escape_create_clean", create, false, Front::Nothing, Operation::Escape, home, forward, controlsList, back, {}, false},
    NavigationCase {"escape_tray", home, false, Front::ControlsInfoTray, Operation::Escape, home, forward, home, unmoved, {}, false},
    NavigationCase {"escape_recap_topic", recap, false, Front::RecapTopic, Operation::Escape, home, forward, recap, unmoved, {}, false},
    NavigationCase {"escape_protected_action", details, false, Front::ProtectedAction, Operation::Escape, home, forward, details, unmoved, {}, false},
    NavigationCase {"escape_quit_protection_step", settings, false, Front::QuitProtectionStep, Operation::Escape, home, forward, settings, unmoved, {}, false},
    NavigationCase {"escape_quit_tray_withdraws", settings, false, Front::QuitTrayWithPendingQuit, Operation::Escape, home, forward, settings, unmoved, {}, false, true, false},
    // Close and reset.
    NavigationCase {"close_settings", settings, false, Front::Nothing, Operation::Close, home, forward, home, back, {}, false},
    NavigationCase {"close_recap", recap, false, Front::Nothing, Operation::Close, home, forward, home, none, {}, false},
    NavigationCase {"close_create_refused", create, false, Front::Nothing, Operation::Close, home, forward, create, unmoved, {}, false, false},
    NavigationCase {"close_quick_add_refused", quickAdd, false, Front::Nothing, Operation::Close, home, forward, quickAdd, unmoved, {}, false, false},
    NavigationCase {"close_edit_dirty_refused", edit, true, Front::Nothing, Operation::Close, home, forward, edit, unmoved, {}, true, false},
    NavigationCase {"reset_edit_dirty", edit, true, Front::Nothing, Operation::Reset, home, forward, home, back, {}, false},
    NavigationCase {"reset_recap", recap, false, Front::Nothing, Operation::Reset, home, forward, home, none, {}, false},
    // Navigation and requests.
    NavigationCase {"navigate_closes_tray", home, false, Front::ControlsInfoTray, Operation::Navigate, settings, forward, settings, forward, {}, false},
    NavigationCase {"navigate_keeps_pending_quit_tray", settings, false, Front::QuitTrayWithPendingQuit, Operation::Navigate, social, forward, social, forward, TrayKind::QuitConfirmation, false, true, true},
    NavigationCase {"navigate_closes_quit_tray_without_quit", settings, false, Front::QuitTrayWithoutQuit, Operation::Navigate, social, forward, social, forward, {}, false},
    NavigationCase {"navigate_clears_dirty_off_composer", edit, true, Front::Nothing, Operation::Navigate, home, back, home, back, {}, false},
    NavigationCase {"navigate_keeps_dirty_between_composers", create, true, Front::Nothing, Operation::Navigate, quickAdd, forward, quickAdd, forward, {}, true},
    NavigationCase {"request_refused_dirty_composer", edit, true, Front::Nothing, Operation::Request, settings, forward, edit, unmoved, {}, true},
    NavigationCase {"request_from_clean_composer", create, false, Front::Nothing, Operation::Request, social, forward, social, forward, {}, false},
    NavigationCase {"request_dirty_off_composer_is_no_guard", home, true, Front::Nothing, Operation::Request, social, forward, social, forward, {}, false},
    NavigationCase {"dismiss_without_tray", home, false, Front::Nothing, Operation::Dismiss, home, forward, home, unmoved, {}, false},
    NavigationCase {"dismiss_quit_tray_withdraws", settings, false, Front::QuitTrayWithPendingQuit, Operation::Dismiss, home, forward, settings, unmoved, {}, false, true, false}
), [](const auto &info) { return std::string(info.param.name); });
// clang-format on

using PopupViewModel = PopupViewModelFixture;

// Shows the two sides of the unsaved-changes guard: the header's actions go through it, the quit
// confirmation goes past it.
TEST_F(PopupViewModel, composerDirtyBlocksHeaderActionsButNotTheQuitConfirmation)
{
    MenuBarPopupViewModel &popup = viewModel();
    popup.navigate(MenuBarPopupRoute::editControl(controlA), PopupNavigationDirection::Forward);
    popup.setComposerDirty(true);
    // One popup serves all four actions. Each refusal leaves it on the edit page and still dirty,
    // so the next action meets the same guard.
    for (const auto action : {MenuBarPopupHeaderAction::Action::Controls, MenuBarPopupHeaderAction::Action::Social,
             MenuBarPopupHeaderAction::Action::Settings, MenuBarPopupHeaderAction::Action::NewControl}) {
        popup.activateHeaderAction(action);
        EXPECT_EQ(popup.route(), MenuBarPopupRoute::editControl(controlA));
    }
    // A quit that needs confirming wins over unsaved changes: it navigates, it does not ask.
    m_coordinator.beginConfirmation(m_scheduler.now());
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::settings());
    ASSERT_TRUE(popup.presentedTray());
    EXPECT_EQ(popup.presentedTray()->kind(), TrayKind::QuitConfirmation);
    // The forced move to settings leaves the composer, and that discards the flag just as an
    // ordinary navigation does.
    EXPECT_FALSE(popup.isComposerDirty());
}

// The popup gets a preview through a route request, then is asked for the create page again while
// dirty. The preview must go although the page and its edits stay.
TEST_F(PopupViewModel, requestTowardsCreateForgetsTheChallengeEvenWhenRefused)
{
    MenuBarPopupViewModel &popup = viewModel();
    // The preview is only ever passed along by the popup, never read: any stand-in object serves.
    const auto owner = std::make_shared<int>(1);
    // Shares ownership with the int but points at it under the preview's type; the cast goes
    // through void because the types are unrelated. Only the address is compared here, so the
    // pointer must never be dereferenced.
    const std::shared_ptr<const QuorvaneControlChallengePreview> preview {
        owner, static_cast<const QuorvaneControlChallengePreview *>(static_cast<const void *>(owner.get()))};
    m_interaction.setRouteRequest(
        MenuBarPopupRouteRequest::make(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward, preview));
    ASSERT_EQ(popup.importedControlChallenge(), preview);
    // Makes the coming request one that gets refused. The flag still being set at the end shows
    // that the composer was not left.
    popup.setComposerDirty(true);
    popup.requestNavigation(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward);
    EXPECT_EQ(popup.importedControlChallenge(), nullptr);
    EXPECT_TRUE(popup.isComposerDirty());
}

// Two requests with equal content must both take effect, so the popup may not skip one for looking
// like the last. The second half layers an import failure and a waiting quit over such requests.
TEST_F(PopupViewModel, routeRequestsApplyEveryTimeAndAPendingQuitWins)
{
    MenuBarPopupViewModel &popup = viewModel();
    // Created before the first request so that it sees all three moves: home to social, back to
    // home, and to social again.
    QSignalSpy routes(&popup, &MenuBarPopupViewModel::routeChanged);
    m_interaction.setRouteRequest(
        MenuBarPopupRouteRequest::make(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward));
    popup.navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    m_interaction.setRouteRequest(
        MenuBarPopupRouteRequest::make(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward));
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::social());
    EXPECT_EQ(routes.count(), 3);

    // A failed import shows its tray over the requested page...
    m_interaction.setRouteRequest(MenuBarPopupRouteRequest::make(MenuBarPopupRoute::home(),
        PopupNavigationDirection::Back, {}, MacControlChallengeImportFailure {u"Gone."_s, false}));
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::home());
    ASSERT_TRUE(popup.presentedTray());
    EXPECT_EQ(popup.presentedTray()->kind(), TrayKind::ControlChallengeImportError);
    // ...unless a quit waits for its confirmation, which takes the popup to settings.
    m_coordinator.beginConfirmation(m_scheduler.now());
    // Asks for home with a failure tray while the quit waits. Neither may show: the popup stays on
    // settings with the quit tray.
    m_interaction.setRouteRequest(MenuBarPopupRouteRequest::make(MenuBarPopupRoute::home(),
        PopupNavigationDirection::Back, {}, MacControlChallengeImportFailure {u"Gone."_s, true}));
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::settings());
    ASSERT_TRUE(popup.presentedTray());
    EXPECT_EQ(popup.presentedTray()->kind(), TrayKind::QuitConfirmation);

    // Withdrawing the confirmation moves nothing.
    m_coordinator.clearConfirmationRequest();
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::settings());
}

// Follows requests across openings and closings. A request seen on screen is spent at once; one
// made off screen waits for the next opening and is spent there.
TEST_F(PopupViewModel, anOpeningShowsOnlyARequestThePopupHasNotMetYet)
{
    MenuBarPopupViewModel &popup = viewModel();
    QSignalSpy routes(&popup, &MenuBarPopupViewModel::routeChanged);
    // As the panel's controller closes it: the route resets, then the popup goes off screen.
    const auto close = [&] {
        // A fatal assertion in a lambda returns from the lambda only, so each caller wraps the
        // call to stop the test as well. Asking first also matters for the order: the popup may
        // refuse to close, and only then would a reset follow.
        ASSERT_TRUE(m_interaction.allowsClose());
        m_interaction.resetRoute();
        popup.popupDidDisappear();
    };

    // A request while the popup is on screen (the end of onboarding, an app link) moves it at once...
    popup.popupDidAppear();
    m_interaction.setRouteRequest(
        MenuBarPopupRouteRequest::make(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward));
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::createControl());
    // Leaves the composer first, as the create page refuses to close and the closing step would
    // fail.
    popup.navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
    ASSERT_NO_FATAL_FAILURE(close());
    // ...and the next opening from the status item starts on home, not on the composer again.
    routes.clear();
    popup.popupDidAppear();
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::home());
    // The spy was cleared after the close, so zero means that the popup was home already and did
    // not pass through another page while opening.
    EXPECT_EQ(routes.count(), 0);

    // A request made while the popup is off screen is the page its opening shows, once.
    ASSERT_NO_FATAL_FAILURE(close());
    // Made after the popup has gone off screen, so it is the following appearance that has to show
    // social. The opening after that one lands on home, which proves the request was used once.
    m_interaction.setRouteRequest(
        MenuBarPopupRouteRequest::make(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward));
    popup.popupDidAppear();
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::social());
    ASSERT_NO_FATAL_FAILURE(close());
    popup.popupDidAppear();
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::home());
}

// Walks one quit through its states: a tray with nothing behind it, a confirmation overtaken by
// new protection, the protection step, and the confirmation that finally terminates.
TEST_F(PopupViewModel, confirmQuitTerminatesOnlyForAWaitingQuitThatIsStillUnprotected)
{
    MenuBarPopupViewModel &popup = viewModel();
    // A tray presented without a waiting quit never ends the application.
    popup.presentTray(MenuBarPopupTrayRoute::quitConfirmation());
    // With no quit waiting, confirming just closes the tray.
    popup.confirmQuit();
    EXPECT_EQ(m_terminateCount, 0);
    EXPECT_FALSE(popup.presentedTray());

    // A hardened control that became protected while the tray was up sends the quit through its steps again.
    m_coordinator.beginConfirmation(m_scheduler.now());
    ASSERT_TRUE(m_coordinator.hasPendingConfirmation());
    // Added after the confirmation began, so the coordinator could not have known of it then.
    // Confirming has to look at the protection again instead of relying on the earlier result.
    const QUuid hardened = m_protection.addWaitingControl();
    popup.confirmQuit();
    EXPECT_EQ(m_terminateCount, 0);
    EXPECT_FALSE(m_coordinator.permitsImmediateTermination());
    EXPECT_EQ(m_coordinator.pendingProtectionControlID(), hardened);
    // The quit has gone back from waiting for an answer to waiting for the control's step; it is
    // not in both states at once.
    EXPECT_FALSE(m_coordinator.hasPendingConfirmation());

    // Once its step is done the confirmation returns, and confirming quits without asking again.
    m_coordinator.completeProtectionStep(hardened, m_scheduler.now());
    ASSERT_TRUE(popup.presentedTray());
    EXPECT_EQ(popup.presentedTray()->kind(), TrayKind::QuitConfirmation);
    popup.confirmQuit();
    EXPECT_EQ(m_terminateCount, 1);
    EXPECT_TRUE(m_coordinator.permitsImmediateTermination());
    EXPECT_FALSE(m_coordinator.hasPendingConfirmation());
    EXPECT_FALSE(popup.presentedTray());
}

// Reports follow what is shown, not each navigation.
TEST_F(PopupViewModel, reportsEachSurfaceOnceAndNothingForComposerOrRecap)
{
    MenuBarPopupViewModel &popup = viewModel();
    popup.navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
    popup.navigate(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward);
    popup.navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
    popup.navigate(MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Xp), PopupNavigationDirection::Forward);
    popup.navigate(MenuBarPopupRoute::controlDetails(controlA), PopupNavigationDirection::Forward);
    popup.navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
    popup.navigate(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward);
    popup.navigate(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
    // Eight moves give five entries. The composer and the recap add none, and neither does the
    // return to home from the composer.
    EXPECT_EQ(reportedSurfaces(),
        (QList {QuorvaneTelemetrySurface::Home, QuorvaneTelemetrySurface::ControlDetails,
            QuorvaneTelemetrySurface::Controls, QuorvaneTelemetrySurface::Social, QuorvaneTelemetrySurface::Settings}));
    // A new appearance reports the current surface again.
    popup.popupDidDisappear();
    popup.popupDidAppear();
    // The page is still settings, so the new appearance adds one entry to the five.
    EXPECT_EQ(reportedSurfaces().size(), 6);
    EXPECT_EQ(reportedSurfaces().last(), QuorvaneTelemetrySurface::Settings);
}

// Before the first appearance the panel gets the defaults: it may close, and Escape is not
// handled. Appearing replaces them with the popup's own answers, which act as well as answer.
TEST_F(PopupViewModel, appearanceInstallsThePanelAnswers)
{
    MenuBarPopupViewModel &popup = viewModel();
    EXPECT_TRUE(m_interaction.allowsClose());
    EXPECT_FALSE(m_interaction.handlesEscape());
    popup.popupDidAppear();
    popup.navigate(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward);
    // Asking is the key press itself: the first call goes from social to home and returns true, so
    // the second finds home, has nothing to go back to and returns false.
    EXPECT_TRUE(m_interaction.handlesEscape());
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::home());
    EXPECT_FALSE(m_interaction.handlesEscape());
    popup.navigate(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward);
    EXPECT_FALSE(m_interaction.allowsClose());
    popup.navigate(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
    // Also moves the popup. From settings the close is allowed and takes it home, while on the
    // create page just before it was refused and nothing moved.
    EXPECT_TRUE(m_interaction.allowsClose());
    EXPECT_EQ(popup.route(), MenuBarPopupRoute::home());
}

// Saving goes back to the list with a toast at once, but offers the challenge only after the slide
// has ended and only if the user is still there.
TEST_F(PopupViewModel, savedControlShowsItsToastAndOffersANewOneAsAChallenge)
{
    struct Case {
        const char *name;
        bool isNew;
        // Whether the user goes home during the slide, which must cancel the offer for a new
        // control.
        bool movesOnBeforeTheSlideEnds;
        QString toast;
        bool offersChallenge;
    };
    const Case cases[] = {
        {"new", true, false, u"Control saved."_s, true},
        {"edited", false, false, u"Control updated."_s, false},
        {"new, user moved on", true, true, u"Control saved."_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarPopupViewModel &popup = viewModel();
        popup.navigate(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward);
        // Gives the save unsaved edits to get past: it must leave the composer and clear the flag
        // where an ordinary request would be refused.
        popup.setComposerDirty(true);
        Control control;
        control.id = controlA;
        popup.handleSavedControl(control, c.isNew);
        EXPECT_EQ(popup.route(), MenuBarPopupRoute::controlsList());
        EXPECT_EQ(popup.routeDirection(), PopupNavigationDirection::Back);
        EXPECT_FALSE(popup.isComposerDirty());
        EXPECT_EQ(m_statusBanner.shownBanner().message, c.toast);
        if (c.movesOnBeforeTheSlideEnds)
            popup.navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
        // Holds for a new control too: the tray must wait for the slide instead of covering it.
        EXPECT_FALSE(popup.presentedTray());
        // Advances exactly by the slide's length, the moment at which the offer falls due.
        m_scheduler.advance(MenuBarPopupViewModel::routeAnimationDuration);
        EXPECT_EQ(popup.presentedTray().has_value(), c.offersChallenge);
        if (c.offersChallenge) {
            EXPECT_EQ(popup.presentedTray()->kind(), TrayKind::ControlChallenge);
            EXPECT_EQ(popup.presentedTray()->control()->id, controlA);
        }
        // The same popup serves the next case, so its tray must not linger. Where none was offered
        // this does nothing.
        popup.dismissTray();
        // Lets the toast run out, so the next one shows at once.
        m_scheduler.advance(10);
    }
}

// The three ways out of quick add all lead back to the control's details; only a save that added
// sites shows a toast.
TEST_F(PopupViewModel, quickAddReturnsToItsControlAndTellsOfAddedSitesOnly)
{
    struct Case {
        const char *name;
        // The way out under test, run while the popup is on the quick-add page.
        std::function<void(MenuBarPopupViewModel &)> finish;
        bool toasts;
    };
    const Case cases[] = {
        {"saved with new sites", [](MenuBarPopupViewModel &popup) { popup.finishQuickAdd(true); }, true},
        {"saved unchanged", [](MenuBarPopupViewModel &popup) { popup.finishQuickAdd(false); }, false},
        {"cancelled", [](MenuBarPopupViewModel &popup) { popup.leaveQuickAdd(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarPopupViewModel &popup = viewModel();
        popup.navigate(MenuBarPopupRoute::addControlTargets(controlA), PopupNavigationDirection::Forward);
        c.finish(popup);
        EXPECT_EQ(popup.route(), MenuBarPopupRoute::controlDetails(controlA));
        EXPECT_EQ(popup.routeDirection(), PopupNavigationDirection::Back);
        // Meaningful only if the toast of the case before has ended, which is why each round
        // finishes by advancing the scheduler.
        EXPECT_EQ(m_statusBanner.isBannerShown(), c.toasts);
        if (c.toasts) {
            EXPECT_EQ(m_statusBanner.shownBanner().message, u"Control updated."_s);
        }
        // Off the quick-add page neither answer moves the popup.
        popup.finishQuickAdd(true);
        popup.leaveQuickAdd();
        EXPECT_EQ(popup.route(), MenuBarPopupRoute::controlDetails(controlA));
        // Lets the toast run out before the next case.
        m_scheduler.advance(10);
    }
}

// Counts signals to tell three kinds of change apart: route or direction, page, and tray.
TEST_F(PopupViewModel, routeSignalsCarryOnlyRealChanges)
{
    MenuBarPopupViewModel &popup = viewModel();
    QSignalSpy routes(&popup, &MenuBarPopupViewModel::routeChanged);
    QSignalSpy pages(&popup, &MenuBarPopupViewModel::pageChanged);
    QSignalSpy trays(&popup, &MenuBarPopupViewModel::presentedTrayChanged);
    popup.navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
    // Asking for home at the start, without a direction, changes neither route nor direction.
    EXPECT_EQ(routes.count(), 0);
    popup.navigate(MenuBarPopupRoute::controlDetails(controlA), PopupNavigationDirection::Forward);
    popup.navigate(MenuBarPopupRoute::controlDetails(QUuid::createUuid()), PopupNavigationDirection::Forward);
    popup.navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
    popup.navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Forward);
    // Details, other details, list, and the list again. The last keeps the route but turns the
    // direction from back to forward, and that counts.
    EXPECT_EQ(routes.count(), 4);
    // One fewer than the routes: another control's details are a new page, but a mere change of
    // direction is not.
    EXPECT_EQ(pages.count(), 3);
    popup.presentTray(MenuBarPopupTrayRoute::controlsInfo());
    popup.presentTray(MenuBarPopupTrayRoute::controlsInfo());
    // Presenting the tray that already shows is no change.
    EXPECT_EQ(trays.count(), 1);
    EXPECT_TRUE(popup.isExplainerTrayPresented());
    EXPECT_EQ(popup.explainer().title, MenuBarPopupTrayRoute::controlsInfo().title());
    popup.presentTray(MenuBarPopupTrayRoute::accountDeletion());
    // Account deletion replaces the explainer directly, without a dismissal in between, and only
    // one of the two may count as presented.
    EXPECT_FALSE(popup.isExplainerTrayPresented());
    EXPECT_TRUE(popup.isAccountDeletionTrayPresented());
}

} // namespace
} // namespace quorvane
