/*
 * Holds the popup's navigation state: the current route, the tray over it, and the models for
 * both. Route requests, quit confirmations and user navigation meet in navigate(), which goes
 * through setRoute() to rebuild the page, refresh the header and update the live state, and then
 * clears what belonged to the page being left. Page view models are made lazily by page(), while a
 * replaced page or challenge tray model is kept for one more change so that a view still animating
 * out does not lose it. The environment's runtime, quit coordinator, account model and similar
 * helpers may be null, so they are checked before use. State changes are announced by signals, and
 * most entry points assert the main thread.
 */
#include "popup/menu-bar-popup-view-model.h"

#include "popup/menu-bar-account-deletion-tray-model.h"
#include "popup/menu-bar-browser-access-card-model.h"
#include "popup/menu-bar-calendar-day-watcher.h"
#include "popup/menu-bar-live-state-view-model.h"
#include "popup/menu-bar-popup-home-refresh.h"
#include "popup/menu-bar-popup-interaction.h"
#include "popup/menu-bar-popup-signed-in-sync.h"
#include "popup/menu-bar-web-service-line-model.h"
#include "popup/popup-logging.h"
#include "views-base/menu-bar-popup-page-registry.h"

#include "challenges/menu-bar-control-challenge-import-error-tray-model.h"
#include "challenges/menu-bar-control-challenge-invitation-tray-model.h"
#include "challenges/menu-bar-control-challenge-tray-model.h"
#include "composer/menu-bar-control-composer-trays.h"
#include "popup/menu-bar-popup-control-protection.h"
#include "settings/account-gate-model.h"

#include "account/user-session-model.h"
#include "control-model/record/control.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

using Kind = MenuBarPopupRoute::Kind;

// The parameter is moved into m_environment first, so the later initialisers and the body must
// read m_environment and not environment. This relies on m_environment being declared before the
// members built from it, because C++ initialises members in declaration order.
MenuBarPopupViewModel::MenuBarPopupViewModel(
    MenuBarPopupViewModelEnvironment environment, MenuBarPopupPageRegistry &pages, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_pages(pages)
    , m_header(new MenuBarPopupHeaderModel(this))
    , m_liveState(
          new MenuBarLiveStateViewModel(m_environment.runtime, m_environment.clock, m_environment.scheduler, this))
    , m_browserAccessCard(new MenuBarBrowserAccessCardModel(m_environment.runtime, this))
    , m_webServiceLine(new MenuBarWebServiceLineModel(m_environment.localWebService, this))
{
    // The callbacks below capture guarded pointers rather than this, since a deletion can finish
    // after the view model or the account model has been destroyed.
    QPointer self {this};
    QPointer<UserSessionModel> accountModel = m_environment.accountModel;
    m_accountDeletionTray = new MenuBarAccountDeletionTrayModel(
        [accountModel](CancellationToken token) -> QCoro::Task<> {
            // The callback is a plain function that hands back a task, not a coroutine itself, so
            // its capture need not outlive a suspension. With the account model gone it returns a
            // task that finishes at once.
            if (!accountModel)
                return []() -> QCoro::Task<> { co_return; }();
            return accountModel->deleteAccount(std::move(token));
        },
        [self] {
            if (self)
                self->dismissTray();
        },
        [self] {
            // The deletion may end while another tray (a quit confirmation) has taken this one's place.
            if (self && self->isAccountDeletionTrayPresented())
                self->dismissTray();
        },
        this);

    // A registry change also affects the page on screen, so the page is rebuilt even though the
    // route stays the same.
    connect(&m_pages, &MenuBarPopupPageRegistry::pagesChanged, this, &MenuBarPopupViewModel::rebuildPage);
    connect(m_liveState, &MenuBarLiveStateViewModel::openControlsRequested, this,
        [this] { requestNavigation(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Forward); });
    MenuBarPopupInteraction &interaction = m_environment.interaction;
    connect(&interaction, &MenuBarPopupInteraction::routeRequestChanged, this, [this] {
        const auto &request = m_environment.interaction.get().routeRequest();
        // The change signal also fires when a request is cleared; there is then nothing to apply.
        if (!request)
            return;
        // A request met on screen is spent here: the next opening must not take the popup back to its page.
        if (m_isPopupShown)
            m_requestIDSeenAtAppearance = request->id;
        applyRouteRequest(*request);
        // Applying a request can move away from Settings or put an import error tray in place of
        // the quit confirmation. If a quit is still waiting, this brings its tray back.
        handleQuitConfirmationRequest();
    });
    if (auto *coordinator = m_environment.quitCoordinator.data())
        connect(coordinator, &MacAppQuitCoordinator::confirmationRequestIDChanged, this,
            &MenuBarPopupViewModel::handleQuitConfirmationRequest);
    if (auto *runtime = m_environment.runtime.data()) {
        connect(runtime, &FocusRuntime::controlsChanged, this, [this] {
            // Leaves the route of a deleted control before the header is refreshed, so the header
            // is not left describing a page for a control that no longer exists.
            leaveRemovedControlRoute();
            refreshHeader();
        });
        connect(runtime, &FocusRuntime::activeSessionChanged, this, [this] {
            // The header is not refreshed here directly: the refreshed snapshot announces itself
            // through snapshotRefreshed, which is connected to refreshHeader below.
            if (m_route.kind() == Kind::Home && m_environment.homeRefresh)
                m_environment.homeRefresh->refreshSnapshot();
        });
        connect(runtime, &FocusRuntime::dailyScoreRecordsChanged, this, &MenuBarPopupViewModel::refreshHeader);
    }
    if (auto *calendarDay = m_environment.calendarDay.data()) {
        connect(calendarDay, &MenuBarCalendarDayWatcher::calendarDayChanged, this, [this] {
            if (m_environment.homeRefresh) {
                QPointer self {this};
                // The condition is a callback, so it reads the route when the refresher asks and
                // not when the day changed. It answers false once the view model is gone.
                m_environment.homeRefresh->refreshIfShown(
                    [self] { return self && self->m_route.kind() == Kind::Home; });
            }
            // A popup that may not load social data (a preview) keeps what the Social page shows.
            if (m_route.kind() == Kind::Social && m_signedInSync && m_signedInSync->allowsSocialSync())
                Q_EMIT socialRefreshRequested();
        });
    }
    if (auto *homeRefresh = m_environment.homeRefresh.data())
        connect(homeRefresh, &MenuBarPopupHomeRefresh::snapshotRefreshed, this, &MenuBarPopupViewModel::refreshHeader);
    if (auto *model = m_environment.accountModel.data()) {
        // Read before connecting, so the starting status is on record when the first change
        // arrives.
        m_lastStatus = model->status();
        connect(model, &UserSessionModel::statusChanged, this, &MenuBarPopupViewModel::handleStatusChange);
    }
    // No route change takes place during construction, so the header and page that setRoute()
    // would otherwise update are set up by hand.
    refreshHeader();
    rebuildPage();
}

MenuBarPopupViewModel::~MenuBarPopupViewModel() = default;

Date MenuBarPopupViewModel::now() const
{
    return m_environment.clock.get().now();
}

// Navigation.

void MenuBarPopupViewModel::navigate(MenuBarPopupRoute route, PopupNavigationDirection direction)
{
    assertMainThread();
    // A waiting quit keeps its tray, and any pending protected action, through a route change.
    // Without this, navigation from elsewhere would silently hide the question while the
    // coordinator still waited for an answer. Must be worked out before anything below changes the
    // tray.
    const bool keepsQuitConfirmation = m_presentedTray
        && m_presentedTray->kind() == MenuBarPopupTrayRoute::Kind::QuitConfirmation && m_environment.quitCoordinator
        && m_environment.quitCoordinator->hasPendingConfirmation();
    Q_EMIT composerTraysDismissed();
    setRoute(std::move(route), direction);
    // Reads m_route because the route parameter has already been moved from.
    recordSurfaceView(m_route);
    if (!keepsQuitConfirmation) {
        setPresentedTray(std::nullopt);
        setPendingProtectedAction(false);
    }
    setDailyRecapInfoTopic(std::nullopt);
    // A move between editing routes keeps the unsaved changes flag; a move to any other route
    // drops it. navigate() itself does not ask about unsaved changes, so callers that must respect
    // them check first.
    if (!m_route.isEditingRoute())
        setComposerDirty(false);
    if (m_environment.homeRefresh) {
        QPointer self {this};
        m_environment.homeRefresh->refreshIfShown([self] { return self && self->m_route.kind() == Kind::Home; });
    }
}

// The polite form of navigate(): with unsaved changes in an editing route the request is dropped
// without a signal. Route requests, quit confirmations and saves call navigate() directly and are
// not held back.
void MenuBarPopupViewModel::requestNavigation(MenuBarPopupRoute route, PopupNavigationDirection direction)
{
    assertMainThread();
    // A composer opened this way starts without an imported challenge. applyRouteRequest()
    // bypasses this method, so a challenge it has just set survives.
    if (route.kind() == Kind::CreateControl)
        setImportedControlChallenge(nullptr);
    if (m_route.isEditingRoute() && m_composerIsDirty)
        return;
    navigate(std::move(route), direction);
}

void MenuBarPopupViewModel::presentTray(MenuBarPopupTrayRoute tray)
{
    assertMainThread();
    Q_EMIT composerTraysDismissed();
    // One deletion model serves repeated presentations, so it is reset before the tray appears and
    // does not show the state of an earlier attempt.
    if (tray.kind() == MenuBarPopupTrayRoute::Kind::AccountDeletion)
        m_accountDeletionTray->reset();
    setPresentedTray(std::move(tray));
}

void MenuBarPopupViewModel::dismissTray()
{
    assertMainThread();
    if (!m_presentedTray)
        return;
    // Dismissing the quit tray is a refusal, so the request is withdrawn as well. Left pending, it
    // would bring the tray back the next time handleQuitConfirmationRequest() runs, for example
    // after a route request.
    if (m_presentedTray->kind() == MenuBarPopupTrayRoute::Kind::QuitConfirmation && m_environment.quitCoordinator)
        m_environment.quitCoordinator->clearConfirmationRequest();
    setPresentedTray(std::nullopt);
}

void MenuBarPopupViewModel::confirmQuit()
{
    assertMainThread();
    // Hides the tray directly and not through dismissTray(), which would clear the confirmation
    // request and make the check below give up the quit.
    setPresentedTray(std::nullopt);
    MacAppQuitCoordinator *coordinator = m_environment.quitCoordinator;
    // Only a quit that is still waiting for this confirmation ends the application.
    if (!coordinator || !coordinator->hasPendingConfirmation())
        return;
    // A hardened control may have become protected again while the confirmation was shown: the quit then walks
    // through its protection steps first, as a new attempt would.
    if (coordinator->requiresProtectionSteps(now())) {
        logInfo(lcPopup(), "quit_protection_required");
        coordinator->beginConfirmation(now());
        return;
    }
    // Order matters: the request is spent and immediate termination permitted before terminate()
    // is called.
    coordinator->clearConfirmationRequest();
    coordinator->setPermitsImmediateTermination(true);
    coordinator->terminate();
}

// Undoes one layer per call: first the pending protected action, then the tray, then the route.
// Unlike handleEscape() it leaves a new control's composer even with unsaved changes, and it does
// not touch protection steps or the recap topic.
void MenuBarPopupViewModel::goBack()
{
    assertMainThread();
    if (m_hasPendingProtectedAction) {
        setPendingProtectedAction(false);
        return;
    }
    if (m_presentedTray) {
        dismissTray();
        return;
    }
    switch (m_route.kind()) {
    case Kind::ControlDetails:
        navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
        return;
    case Kind::EditControl:
        if (!m_composerIsDirty)
            navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
        return;
    case Kind::AddControlTargets:
        // Reading the id without a check relies on this kind of route carrying a control id.
        navigate(MenuBarPopupRoute::controlDetails(*m_route.controlId()), PopupNavigationDirection::Back);
        return;
    case Kind::DailyRecap:
        navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
        return;
    case Kind::Home:
        return;
    case Kind::CreateControl:
        // Leaving a new control's composer is the user's explicit choice; its discard confirmation is its own.
        navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
        return;
    case Kind::ControlsList:
    case Kind::Social:
    case Kind::Settings:
        navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
        return;
    }
}

// Closes the topmost layer and returns whether the key was used. On Settings with an ordinary tray
// open and nothing else pending, the first press closes the tray, the second goes to Home, and the
// third returns false, leaving the key to the caller.
bool MenuBarPopupViewModel::handleEscape()
{
    assertMainThread();
    if (m_environment.quitCoordinator && m_environment.quitCoordinator->hasPendingProtectionStep()) {
        m_environment.quitCoordinator->clearProtectionSteps();
        return true;
    }
    if (m_hasPendingProtectedAction) {
        setPendingProtectedAction(false);
        return true;
    }
    if (m_presentedTray) {
        dismissTray();
        return true;
    }
    if (m_dailyRecapInfoTopic) {
        setDailyRecapInfoTopic(std::nullopt);
        return true;
    }
    switch (m_route.kind()) {
    case Kind::ControlDetails:
        navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
        return true;
    case Kind::EditControl:
    case Kind::CreateControl:
        // With unsaved changes the key is used and nothing moves, so the panel stays open over the composer.
        if (!m_composerIsDirty)
            navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
        return true;
    case Kind::AddControlTargets:
        navigate(MenuBarPopupRoute::controlDetails(*m_route.controlId()), PopupNavigationDirection::Back);
        return true;
    case Kind::DailyRecap:
        navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
        return true;
    case Kind::Home:
        return false;
    case Kind::ControlsList:
    case Kind::Social:
    case Kind::Settings:
        navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
        return true;
    }
    return false;
}

// Returns whether the popup may close. An editing route refuses even when nothing has been
// changed; otherwise the route goes back to Home so that the next opening starts there.
bool MenuBarPopupViewModel::handleCloseRequest()
{
    assertMainThread();
    if (m_route.isEditingRoute() || m_composerIsDirty)
        return false;
    resetRoute();
    return true;
}

void MenuBarPopupViewModel::resetRoute()
{
    assertMainThread();
    navigate(MenuBarPopupRoute::home(),
        m_route.kind() == Kind::DailyRecap ? PopupNavigationDirection::None : PopupNavigationDirection::Back);
    setComposerDirty(false);
}

void MenuBarPopupViewModel::applyRouteRequest(const MenuBarPopupRouteRequest &request)
{
    assertMainThread();
    // Set before navigating, so a page made for the new route can already find the challenge.
    setImportedControlChallenge(request.importedChallenge);
    navigate(request.route, request.direction);
    // The tray must follow navigate(), which would otherwise clear it along with the old page's
    // tray.
    if (request.challengeImportFailure)
        presentTray(MenuBarPopupTrayRoute::controlChallengeImportError(*request.challengeImportFailure));
}

// Safe to call repeatedly: without a waiting confirmation it does nothing. The tray is presented
// after the move to Settings, because that move clears any other tray.
void MenuBarPopupViewModel::handleQuitConfirmationRequest()
{
    if (!m_environment.quitCoordinator || !m_environment.quitCoordinator->hasPendingConfirmation())
        return;
    navigate(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
    presentTray(MenuBarPopupTrayRoute::quitConfirmation());
}

void MenuBarPopupViewModel::leaveRemovedControlRoute()
{
    assertMainThread();
    const std::optional<QUuid> id = m_route.controlId();
    // A recap stays open even if its route carries the id of a deleted control, and without a
    // runtime there is no list to check against.
    if (!id || m_route.kind() == Kind::DailyRecap || !m_environment.runtime)
        return;
    const QList<Control> controls = m_environment.runtime->controls();
    const bool exists
        = std::any_of(controls.begin(), controls.end(), [&](const Control &control) { return control.id == *id; });
    // Uses navigate() directly, so the editor of a deleted control is left even when it has
    // unsaved changes.
    if (!exists)
        navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
}

void MenuBarPopupViewModel::setComposerDirty(bool isDirty)
{
    assertMainThread();
    if (m_composerIsDirty == isDirty)
        return;
    m_composerIsDirty = isDirty;
    Q_EMIT composerDirtyChanged();
}

void MenuBarPopupViewModel::setPendingProtectedAction(bool isPending)
{
    assertMainThread();
    if (m_hasPendingProtectedAction == isPending)
        return;
    m_hasPendingProtectedAction = isPending;
    Q_EMIT pendingProtectedActionChanged();
}

void MenuBarPopupViewModel::setDailyRecapInfoTopic(std::optional<MenuBarDailyRecapStep> topic)
{
    assertMainThread();
    if (m_dailyRecapInfoTopic == topic)
        return;
    m_dailyRecapInfoTopic = topic;
    Q_EMIT dailyRecapInfoTopicChanged();
}

void MenuBarPopupViewModel::handleSavedControl(const Control &control, bool isNew)
{
    assertMainThread();
    setComposerDirty(false);
    setImportedControlChallenge(nullptr);
    showStatusMessage(isNew ? u"Control saved."_s : u"Control updated."_s);
    navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
    // Cancelled for updates too. If a new control is saved and another is updated before the
    // animation time has passed, the first one's challenge offer no longer rises over the list.
    m_savedControlFollowUp.cancel();
    if (!isNew)
        return;
    // The challenge offer rises once the list has slid in, unless the user has moved on by then.
    QPointer self {this};
    // The control is captured by value, since the reference passed in need not be valid when the
    // timer fires.
    m_savedControlFollowUp = m_environment.scheduler.get().runAfter(routeAnimationDuration, [self, control] {
        if (self && self->m_route.kind() == Kind::ControlsList)
            self->presentTray(MenuBarPopupTrayRoute::controlChallenge(control));
    });
}

void MenuBarPopupViewModel::showStatusMessage(const QString &message)
{
    assertMainThread();
    if (m_environment.statusBanner)
        m_environment.statusBanner->showStatusBanner(MenuBarStatusBanner::make(message, false));
}

// State.

void MenuBarPopupViewModel::setRoute(MenuBarPopupRoute route, PopupNavigationDirection direction)
{
    // The same route with a different direction still passes and emits routeChanged, but its page
    // is kept because the key below does not change.
    if (m_route == route && m_routeDirection == direction)
        return;
    // Must be taken before m_route changes, as pageKey() reads it.
    const QString previousPageKey = pageKey();
    m_routeDirection = direction;
    m_route = std::move(route);
    Q_EMIT routeChanged();
    // Runs after routeChanged, so a slot of that signal may still get the previous page from
    // page(); pageChanged marks the switch.
    if (pageKey() != previousPageKey)
        rebuildPage();
    refreshHeader();
    updateLiveStateVisibility();
}

void MenuBarPopupViewModel::setPresentedTray(std::optional<MenuBarPopupTrayRoute> tray)
{
    if (m_presentedTray == tray)
        return;
    m_presentedTray = std::move(tray);
    // Rebuilt before the signal, so a view reacting to the new tray finds the matching challenge
    // model.
    rebuildChallengeTray();
    Q_EMIT presentedTrayChanged();
}

void MenuBarPopupViewModel::setImportedControlChallenge(
    std::shared_ptr<const QuorvaneControlChallengePreview> challenge)
{
    // Compares pointers, not contents: an equal preview in another object still counts as a
    // change.
    if (m_importedControlChallenge == challenge)
        return;
    m_importedControlChallenge = std::move(challenge);
    Q_EMIT importedControlChallengeChanged();
}

std::optional<QuorvaneTelemetrySurface> MenuBarPopupViewModel::telemetrySurface(const MenuBarPopupRoute &route)
{
    switch (route.kind()) {
    case Kind::ControlDetails:
        return QuorvaneTelemetrySurface::ControlDetails;
    case Kind::Home:
        return QuorvaneTelemetrySurface::Home;
    case Kind::ControlsList:
        return QuorvaneTelemetrySurface::Controls;
    case Kind::Social:
        return QuorvaneTelemetrySurface::Social;
    case Kind::Settings:
        return QuorvaneTelemetrySurface::Settings;
    case Kind::CreateControl:
    case Kind::EditControl:
    case Kind::AddControlTargets:
    case Kind::DailyRecap:
        return std::nullopt;
    }
    return std::nullopt;
}

void MenuBarPopupViewModel::recordSurfaceView(const MenuBarPopupRoute &route)
{
    const std::optional<QuorvaneTelemetrySurface> surface = telemetrySurface(route);
    // Routes without a surface leave the last one in place. Going from Controls to the composer
    // and back therefore reports Controls once, not twice.
    if (!surface || surface == m_lastTelemetrySurface)
        return;
    m_lastTelemetrySurface = surface;
    m_environment.telemetry.get().surfaceViewed(*surface);
}

// Looks the control up afresh on each call and returns a copy, so the result does not follow later
// edits. Empty outside the details page, without a runtime, or once the control has been deleted.
std::optional<Control> MenuBarPopupViewModel::selectedControl() const
{
    if (m_route.kind() != Kind::ControlDetails || !m_environment.runtime)
        return std::nullopt;
    const QList<Control> controls = m_environment.runtime->controls();
    const auto found = std::find_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.id == *m_route.controlId(); });
    if (found == controls.end())
        return std::nullopt;
    return *found;
}

// Identifies a page by kind, then control id and recap step where present, joined by colons.
// Details of two different controls thus get different keys and separate page models.
QString MenuBarPopupViewModel::pageKey() const
{
    QString key = QString::number(static_cast<int>(m_route.kind()));
    if (const auto id = m_route.controlId())
        key += u':' + id->toString(QUuid::WithoutBraces);
    if (const auto step = m_route.recapStep())
        key += u':' + rawValue(*step);
    return key;
}

void MenuBarPopupViewModel::rebuildPage()
{
    // The page that shows the retired view model is gone by now; the one shown until this change goes next time.
    delete m_retiredPageViewModel.data();
    // Retirement takes two changes. When A gives way to B, A is parked here; when B gives way to
    // C, A is deleted and B is parked.
    m_retiredPageViewModel = m_ownedPageViewModel;
    m_ownedPageViewModel = nullptr;
    m_page = MenuBarPopupPage(m_route.kind(), nullptr);
    const std::optional<MenuBarPopupPageRegistry::Page> page = m_pages.page(m_route.kind());
    // Read now and not when the page is made, because the layout methods need it before anyone
    // calls page().
    m_pageFillsPopup = page && page->fillsPopup;
    // A kind without a registered page counts as made already, so page() returns the empty page
    // without looking further.
    m_isPageMade = !page;
    Q_EMIT pageChanged();
}

const MenuBarPopupPage &MenuBarPopupViewModel::page()
{
    if (m_isPageMade)
        return m_page;
    // Set before the factory runs, so a nested call to page() returns the still empty page instead
    // of making a second view model.
    m_isPageMade = true;
    if (const auto page = m_pages.page(m_route.kind())) {
        QObject *viewModel = page->makeViewModel(m_route);
        // Ownership follows the parent: a view model without one is adopted here and later
        // retired, while one that has a parent belongs to it and is not deleted by rebuildPage().
        if (viewModel && !viewModel->parent()) {
            viewModel->setParent(this);
            m_ownedPageViewModel = viewModel;
        }
        m_page = MenuBarPopupPage(m_route.kind(), viewModel);
    }
    return m_page;
}

void MenuBarPopupViewModel::rebuildChallengeTray()
{
    using TrayKind = MenuBarPopupTrayRoute::Kind;
    const bool showsChallengeTray = m_presentedTray
        && (m_presentedTray->kind() == TrayKind::ControlChallenge
            || m_presentedTray->kind() == TrayKind::ControlChallengeImportError);
    // No challenge tray before or after, so other trays come and go without a needless signal.
    if (!showsChallengeTray && !m_challengeTrayViewModel)
        return;
    delete m_retiredChallengeTray.data();
    // Parked for one more change, as in rebuildPage(). Here the parent makes no difference to
    // deletion, so the factory must return a new object on each call.
    m_retiredChallengeTray = m_challengeTrayViewModel;
    m_challengeTrayViewModel = nullptr;
    if (showsChallengeTray && m_makeChallengeTray) {
        if (QObject *tray = m_makeChallengeTray(*m_presentedTray)) {
            if (!tray->parent())
                tray->setParent(this);
            m_challengeTrayViewModel = tray;
        }
    }
    Q_EMIT challengeTrayChanged();
}

void MenuBarPopupViewModel::setInvitationTray(MenuBarControlChallengeInvitationTrayModel *tray)
{
    assertMainThread();
    m_invitationTray = tray;
    Q_EMIT invitationTrayChanged();
}

// Shares one slot with challengeImportErrorTray(). The cast gives null when the slot is empty or
// holds the other type, so a view can ask both and use whichever answers.
MenuBarControlChallengeTrayModel *MenuBarPopupViewModel::challengeTray() const
{
    return qobject_cast<MenuBarControlChallengeTrayModel *>(m_challengeTrayViewModel.data());
}

MenuBarControlChallengeImportErrorTrayModel *MenuBarPopupViewModel::challengeImportErrorTray() const
{
    return qobject_cast<MenuBarControlChallengeImportErrorTrayModel *>(m_challengeTrayViewModel.data());
}

MenuBarControlChallengeInvitationTrayModel *MenuBarPopupViewModel::invitationTray() const
{
    return qobject_cast<MenuBarControlChallengeInvitationTrayModel *>(m_invitationTray.data());
}

MenuBarControlComposerTrays *MenuBarPopupViewModel::composerTrays() const
{
    return qobject_cast<MenuBarControlComposerTrays *>(m_composerTrays.data());
}

AccountGateModel *MenuBarPopupViewModel::accountGate() const
{
    return m_accountGate;
}

void MenuBarPopupViewModel::setAccountGate(AccountGateModel *gate)
{
    assertMainThread();
    if (m_accountGate == gate)
        return;
    m_accountGate = gate;
    Q_EMIT accountGateChanged();
}

MenuBarPopupControlProtection *MenuBarPopupViewModel::controlProtection() const
{
    return m_controlProtection;
}

void MenuBarPopupViewModel::setControlProtection(MenuBarPopupControlProtection *protection)
{
    assertMainThread();
    if (m_controlProtection == protection)
        return;
    m_controlProtection = protection;
    Q_EMIT controlProtectionChanged();
}

// Looked up when the calendar day changes, so it can be set after construction. While it is null,
// a new day does not refresh the Social page.
void MenuBarPopupViewModel::setSignedInSync(MenuBarPopupSignedInSync *sync)
{
    assertMainThread();
    m_signedInSync = sync;
}

void MenuBarPopupViewModel::setChallengeTrays(MakeChallengeTray makeTray)
{
    assertMainThread();
    m_makeChallengeTray = std::move(makeTray);
    // A challenge tray presented before the factory was set gets its model now.
    rebuildChallengeTray();
}

void MenuBarPopupViewModel::setComposerTrays(MenuBarControlComposerTrays *trays)
{
    assertMainThread();
    m_composerTrays = trays;
    Q_EMIT composerTraysChanged();
}

// A page that fills the popup overrides the choice by kind, so even Home does not scroll here when
// its registered page fills the popup.
bool MenuBarPopupViewModel::usesScrollingContainer() const
{
    if (m_pageFillsPopup)
        return false;
    switch (m_route.kind()) {
    case Kind::Home:
    case Kind::ControlsList:
    case Kind::Settings:
    case Kind::AddControlTargets:
        return true;
    default:
        return false;
    }
}

QString MenuBarPopupViewModel::pageAccessibleName() const
{
    switch (m_route.kind()) {
    case Kind::Home:
        return u"Home"_s;
    case Kind::ControlsList:
        return u"Controls"_s;
    case Kind::Settings:
        return u"Settings"_s;
    case Kind::AddControlTargets:
        return u"Add websites"_s;
    default:
        return u"Page"_s;
    }
}

double MenuBarPopupViewModel::scrollMaskHeight() const
{
    // The settings page scrolls itself over the whole popup, but under the header like the pages scrolled here.
    if (m_route.kind() == Kind::Settings)
        return 104;
    // Home gives 80, or 0 if its page fills the popup. Settings has returned 104 above in either
    // case.
    return usesScrollingContainer() ? 80 : 0;
}

double MenuBarPopupViewModel::plainPagePadding() const
{
    return m_route.kind() == Kind::DailyRecap || m_pageFillsPopup ? 0 : 16;
}

bool MenuBarPopupViewModel::showsChrome() const
{
    return m_route.kind() != Kind::DailyRecap;
}

// Depends on both the popup being shown and the route, so a change of either needs a call here;
// setRoute() makes the one for the route.
void MenuBarPopupViewModel::updateLiveStateVisibility()
{
    m_liveState->setOnScreen(m_isPopupShown && showsLiveState());
}

bool MenuBarPopupViewModel::showsLiveState() const
{
    return m_route.kind() == Kind::Home;
}

bool MenuBarPopupViewModel::isExplainerTrayPresented() const
{
    return m_presentedTray && m_presentedTray->explainerRoute().has_value();
}

// Returns an empty explainer rather than nothing when no tray explains anything;
// isExplainerTrayPresented() tells the two cases apart.
MenuBarPopupExplainer MenuBarPopupViewModel::explainer() const
{
    if (!m_presentedTray)
        return {};
    return m_presentedTray->explainer().value_or(MenuBarPopupExplainer {});
}

bool MenuBarPopupViewModel::isAccountDeletionTrayPresented() const
{
    return m_presentedTray && m_presentedTray->kind() == MenuBarPopupTrayRoute::Kind::AccountDeletion;
}

} // namespace quorvane
