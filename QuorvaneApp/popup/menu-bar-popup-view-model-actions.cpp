/*
 * Carries out what the user and the app shell ask of the popup, and keeps its page, trays, recap
 * and header in step with the runtime and the account. Button moves go through requestNavigation,
 * which unsaved changes can refuse; leaving the composer or the recap and account changes use
 * navigate, which they cannot. Edits and deletions of controls are only announced as signals. On
 * appearing, scores are settled first, then the snapshot is taken and the page chosen, while
 * slower loading waits for the first frame.
 */
#include "popup/menu-bar-popup-view-model.h"

#include "popup/menu-bar-live-state-view-model.h"
#include "popup/menu-bar-popup-home-refresh.h"
#include "popup/menu-bar-popup-interaction.h"
#include "popup/menu-bar-popup-signed-in-sync.h"
#include "popup/popup-logging.h"

#include "account/user-session-model.h"
#include "control-model/draft/control-validation-error.h"
#include "control-model/quorvane-control-lifetime-policy.h"
#include "control-model/record/control.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"
#include "popup-chrome/trays/quorvane-explainer-topic.h"
#include "recap/menu-bar-daily-recap-snapshot.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

using Kind = MenuBarPopupRoute::Kind;
using Action = MenuBarPopupHeaderAction::Action;

namespace {

// These tokens name what led to a recap: they are kept in m_dailyRecapEntrySource and, when the
// explainer opens instead, sent to telemetry.
const QString automaticRecapSource = u"automatic"_s;
const QString streakRecapSource = u"streak_metric"_s;
const QString xpRecapSource = u"xp_metric"_s;

} // namespace

void MenuBarPopupViewModel::activateHeaderAction(MenuBarPopupHeaderAction::Action action)
{
    switch (action) {
    case Action::Controls:
        openControls();
        return;
    case Action::Social:
        openSocial();
        return;
    case Action::Settings:
        openSettings();
        return;
    case Action::Back:
        goBack();
        return;
    case Action::NewControl:
        openNewControl();
        return;
    case Action::Streak:
        openStreakRecap();
        return;
    case Action::XP:
        openXPRecap();
        return;
    }
}

void MenuBarPopupViewModel::openControls()
{
    requestNavigation(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Forward);
}

void MenuBarPopupViewModel::openSocial()
{
    requestNavigation(MenuBarPopupRoute::social(), PopupNavigationDirection::Forward);
}

void MenuBarPopupViewModel::openSettings()
{
    requestNavigation(MenuBarPopupRoute::settings(), PopupNavigationDirection::Forward);
}

void MenuBarPopupViewModel::openNewControl()
{
    requestNavigation(MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward);
}

void MenuBarPopupViewModel::openControlsInfo()
{
    presentTray(MenuBarPopupTrayRoute::controlsInfo());
}

void MenuBarPopupViewModel::openControlDetails(const QString &controlId)
{
    const QUuid id(controlId);
    // QUuid turns text it cannot parse, including an empty string, into a null id, so this one
    // test refuses both.
    if (id.isNull()) {
        logWarning(lcPopup(), "control_details_refused", {{"reason", "invalid_id"}});
        return;
    }
    requestNavigation(MenuBarPopupRoute::controlDetails(id), PopupNavigationDirection::Forward);
}

void MenuBarPopupViewModel::openAddTargets()
{
    if (const auto control = selectedControl())
        requestNavigation(MenuBarPopupRoute::addControlTargets(control->id), PopupNavigationDirection::Forward);
}

void MenuBarPopupViewModel::openAccountDeletion()
{
    presentTray(MenuBarPopupTrayRoute::accountDeletion());
}

void MenuBarPopupViewModel::openSocialLink()
{
    presentTray(MenuBarPopupTrayRoute::socialLink());
}

void MenuBarPopupViewModel::openStreakRecap()
{
    openDailyRecap(MenuBarDailyRecapStep::Streak);
}

void MenuBarPopupViewModel::openXPRecap()
{
    openDailyRecap(MenuBarDailyRecapStep::Xp);
}

void MenuBarPopupViewModel::retrySocialLink()
{
    Q_EMIT socialLinkRetryRequested();
}

void MenuBarPopupViewModel::refreshSocial()
{
    Q_EMIT socialRefreshRequested();
}

void MenuBarPopupViewModel::setSocialLinkState(MenuBarSocialLinkState state)
{
    assertMainThread();
    // An equal state stops here, so listeners are not told of a change that did not happen.
    if (m_socialLinkState == state)
        return;
    m_socialLinkState = std::move(state);
    Q_EMIT socialLinkStateChanged();
}

void MenuBarPopupViewModel::leaveDailyRecap()
{
    // Unlike the header's Back, this move cannot be refused and has no slide direction.
    navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::None);
}

void MenuBarPopupViewModel::editSelectedControl()
{
    const auto control = selectedControl();
    if (!control || !m_environment.runtime)
        return;
    // A control left out of enforcement is edited only outside its lifetime.
    if (control->storedIsSelectedForEnforcement == false) {
        // FromNowOn is refused without asking the policy, since such a control has no end to wait
        // for. A timed control left out of enforcement gets through once its lifetime is over;
        // controls not left out skip this check.
        if (control->duration == QuorvaneControlLifetime::FromNowOn
            || QuorvaneControlLifetimePolicy::isActive(now(), control->duration, control->durationEndDate,
                control->createdAt, control->fixedDuration, m_environment.runtime->calendar()))
            return;
    }
    // No page is opened here; whoever handles the signal decides how the edit goes on.
    Q_EMIT protectedEditRequested(control->id);
}

void MenuBarPopupViewModel::restartSelectedControl()
{
    if (const auto control = selectedControl())
        restartControl(control->id.toString(QUuid::WithoutBraces));
}

void MenuBarPopupViewModel::restartControl(const QString &controlId)
{
    const QUuid id(controlId);
    // A bad id or a missing runtime ends quietly, with neither toast nor log entry.
    if (id.isNull() || !m_environment.runtime)
        return;
    // Handlers are tried in order, so a validation error shows its own message, while any other
    // standard exception goes to the log and the user sees a general sentence. The success toast
    // sits inside the try, so it appears only when the restart did not throw.
    try {
        (void)m_environment.runtime->controlEditing().restartTimedGoal(id, now());
        showStatusMessage(u"Timed goal restarted."_s);
    } catch (const ControlValidationError &error) {
        showStatusMessage(error.message());
    } catch (const std::exception &error) {
        logWarning(lcPopup(), "control_restart_failed", {{"error", error.what()}});
        showStatusMessage(u"This control couldn\u2019t restart. Try again."_s);
    }
}

void MenuBarPopupViewModel::stopAllowedSession()
{
    if (m_environment.runtime)
        m_environment.runtime->unlockRequests().stopAllowedSession();
}

void MenuBarPopupViewModel::challengeSelectedControl()
{
    if (const auto control = selectedControl())
        presentTray(MenuBarPopupTrayRoute::controlChallenge(*control));
}

void MenuBarPopupViewModel::requestControlDeletion(const QString &controlId)
{
    // On the edit page an empty or unreadable id stands for the control being edited, taken from
    // the route; on other pages the same id is refused below. Dereferencing controlId() relies on
    // an edit route carrying an id.
    if (QUuid(controlId).isNull() && m_route.kind() == Kind::EditControl) {
        Q_EMIT controlDeletionRequested(m_route.controlId()->toString(QUuid::WithoutBraces));
        return;
    }
    if (QUuid(controlId).isNull()) {
        logWarning(lcPopup(), "control_deletion_refused", {{"reason", "invalid_id"}});
        return;
    }
    Q_EMIT controlDeletionRequested(controlId);
}

void MenuBarPopupViewModel::selectHomePeriod(const QString &period)
{
    // Only the two exact texts "day" and "month" are accepted; anything else is logged and the
    // current period stays.
    if (period != u"day"_s && period != u"month"_s) {
        logWarning(lcPopup(), "home_period_refused", {{"period", period}});
        return;
    }
    if (m_homePeriod == period)
        return;
    m_homePeriod = period;
    Q_EMIT homePeriodChanged();
}

void MenuBarPopupViewModel::leaveComposer(bool discardsChanges)
{
    // The flag decides only whether the changes are marked as dropped here; navigate does not ask
    // about them, so the composer is left either way.
    if (discardsChanges)
        setComposerDirty(false);
    navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
}

void MenuBarPopupViewModel::handleComposerSaved(const QString &controlId)
{
    // Read before handleSavedControl, which changes the page. Every route other than EditControl
    // counts as having created the control.
    const bool isNew = m_route.kind() != Kind::EditControl;
    const QUuid id(controlId);
    if (!m_environment.runtime)
        return;
    // The local list keeps the found control alive while handleSavedControl runs, even if the
    // runtime's own list changes meanwhile.
    const QList<Control> controls = m_environment.runtime->controls();
    const auto found
        = std::find_if(controls.begin(), controls.end(), [&](const Control &control) { return control.id == id; });
    if (found == controls.end()) {
        logWarning(lcPopup(), "saved_control_missing");
        return;
    }
    handleSavedControl(*found, isNew);
}

void MenuBarPopupViewModel::leaveQuickAdd()
{
    // The kind is checked before controlId() is dereferenced, because only some routes belong to a
    // control.
    if (m_route.kind() == Kind::AddControlTargets)
        requestNavigation(MenuBarPopupRoute::controlDetails(*m_route.controlId()), PopupNavigationDirection::Back);
}

void MenuBarPopupViewModel::finishQuickAdd(bool sitesChanged)
{
    if (m_route.kind() != Kind::AddControlTargets)
        return;
    // This move is ignored while quick add still reports unsaved changes, so the page has to clear
    // them with setComposerDirty before finishing.
    requestNavigation(MenuBarPopupRoute::controlDetails(*m_route.controlId()), PopupNavigationDirection::Back);
    if (sitesChanged)
        showStatusMessage(u"Control updated."_s);
}

void MenuBarPopupViewModel::presentExplainerTopic(QuorvaneExplainerTopic topic)
{
    // Each known topic returns from its case, so the warning after the switch is reached only by a
    // value that is no enumerator.
    switch (topic) {
    case QuorvaneExplainerTopic::Access:
        presentTray(MenuBarPopupTrayRoute::accessInfo());
        return;
    case QuorvaneExplainerTopic::Friction:
        presentTray(MenuBarPopupTrayRoute::frictionInfo());
        return;
    case QuorvaneExplainerTopic::Override:
        presentTray(MenuBarPopupTrayRoute::overrideInfo());
        return;
    case QuorvaneExplainerTopic::Hardcore:
        presentTray(MenuBarPopupTrayRoute::hardcoreInfo());
        return;
    case QuorvaneExplainerTopic::Control:
        presentTray(MenuBarPopupTrayRoute::controlsInfo());
        return;
    case QuorvaneExplainerTopic::SocialLink:
        presentTray(MenuBarPopupTrayRoute::socialLink());
        return;
    case QuorvaneExplainerTopic::Streak:
        // Presented directly, so no DailyRecapInfoOpened event is sent; that happens only by way
        // of openDailyRecapInfo.
        presentTray(MenuBarPopupTrayRoute::dailyRecapInfo(MenuBarDailyRecapStep::Streak));
        return;
    case QuorvaneExplainerTopic::Xp:
        presentTray(MenuBarPopupTrayRoute::dailyRecapInfo(MenuBarDailyRecapStep::Xp));
        return;
    }
    logWarning(lcPopup(), "explainer_topic_refused", {{"topic", QString::number(int(topic))}});
}

void MenuBarPopupViewModel::deleteSelectedControl()
{
    if (selectedControl())
        Q_EMIT deleteConfirmationRequested();
}

// The popup coming on and off screen.

void MenuBarPopupViewModel::popupDidAppear()
{
    assertMainThread();
    m_isPopupShown = true;
    // Numbers this opening so that work put off until after the first frame can tell whether it
    // still belongs to it.
    ++m_opening;
    updateLiveStateVisibility();
    // With false the social model is scoped to the account, but no sync starts yet; the catch-up
    // below does that.
    if (m_signedInSync)
        m_signedInSync->syncSocialAccount(false);
    // Days that ended since the last opening get their scores before home, the header and the recap read them.
    if (m_environment.runtime)
        (void)m_environment.runtime->usage().resolvePendingDailyScores(now(), m_environment.runtime->calendar());
    // Taken after the scores are settled and before a page is chosen, since the recap check and
    // the header read this snapshot.
    if (m_environment.homeRefresh)
        m_environment.homeRefresh->refreshSnapshot();
    MenuBarPopupInteraction &interaction = m_environment.interaction;
    QPointer self {this};
    // The interaction may outlive this view model, so the callbacks hold it weakly. Once it is
    // gone, closing is allowed, Escape counts as not handled and the reset does nothing.
    interaction.setRequestClose([self] { return !self || self->handleCloseRequest(); });
    interaction.setHandleEscape([self] { return self && self->handleEscape(); });
    interaction.setResetRoute([self] {
        if (self)
            self->resetRoute();
    });
    const auto &request = interaction.routeRequest();
    // The interaction keeps a request after it was applied, so its id tells a new one from an old
    // one. If request A was followed at the last opening and is still stored, this is false and
    // the recap may show; a request B is followed.
    const bool followsRequest = request && request->id != m_requestIDSeenAtAppearance;
    if (followsRequest) {
        m_requestIDSeenAtAppearance = request->id;
        applyRouteRequest(*request);
    } else {
        // The recap is offered only when no new request chose the page, so it cannot cover what
        // the user asked for.
        presentDailyRecapIfDue();
    }
    handleQuitConfirmationRequest();
    // Recorded last, when the request, the recap and the quit confirmation have settled which page
    // is shown.
    recordSurfaceView(m_route);
    // The first frame shows the figures of the snapshot just taken. Asking the browser for its latest usage and the
    // web service for the account's data comes after it: neither can answer before the frame would be drawn.
    const auto catchUp = [self, opening = m_opening, followsRequest] {
        // Covers the view model being destroyed, the popup being closed, and it being closed and
        // opened again. If opening 4 is closed before its frame and opening 5 follows, the
        // callback of 4 finds m_opening at 5 and stops, and only that of 5 does the work.
        if (!self || !self->m_isPopupShown || self->m_opening != opening)
            return;
        if (!followsRequest && self->m_environment.homeRefresh) {
            // The condition is handed over as a callback, so the route can be looked at when it is
            // called and not just now.
            self->m_environment.homeRefresh->refreshIfShown(
                [self] { return self && self->m_route.kind() == Kind::Home; });
        }
        if (self->m_signedInSync && self->m_environment.accountModel
            && self->m_environment.accountModel->status().accountUserID())
            self->m_signedInSync->start();
    };
    // Without a frame hook the catch-up runs at once, still inside this call.
    if (m_environment.afterFirstFrame)
        m_environment.afterFirstFrame(catchUp);
    else
        catchUp();
}

void MenuBarPopupViewModel::popupDidDisappear()
{
    assertMainThread();
    m_isPopupShown = false;
    updateLiveStateVisibility();
    if (m_environment.homeRefresh)
        m_environment.homeRefresh->popupDidDisappear();
    // Forgotten on closing, so the next opening starts with no surface recorded.
    m_lastTelemetrySurface.reset();
    refreshHeader();
}

void MenuBarPopupViewModel::handleStatusChange()
{
    // Saved before m_lastStatus is overwritten; the checks below need both the old and the new
    // status.
    const UserSessionStatus old = m_lastStatus;
    const UserSessionStatus status = m_environment.accountModel->status();
    m_lastStatus = status;
    // A toast and its undo never survive a change of account.
    if (old.accountUserID() != status.accountUserID() && m_environment.statusBanner)
        m_environment.statusBanner->clearStatusBanner();
    // With true, an account that has just signed in is also synced, while a status change within
    // the same account starts nothing.
    if (m_signedInSync)
        m_signedInSync->syncSocialAccount(true);
    if (m_environment.isSignedInPreviewLaunch)
        return;
    using StatusKind = UserSessionStatus::Kind;
    const StatusKind kind = status.kind();
    // Signing in is over once any of these states follows it. Home must be shown first, because
    // presentDailyRecapIfDue does nothing on another page.
    if (old.kind() == StatusKind::SigningIn
        && (kind == StatusKind::SignedIn || kind == StatusKind::SigningOut || kind == StatusKind::Deleting
            || kind == StatusKind::Linking)) {
        navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
        presentDailyRecapIfDue();
        return;
    }
    // States without a settled account return to home. Others, such as SignedIn turning into
    // Linking, leave the user on the page.
    if (kind == StatusKind::SigningIn || kind == StatusKind::Checking || kind == StatusKind::SignedOut)
        navigate(MenuBarPopupRoute::home(), PopupNavigationDirection::Back);
}

// Daily recap.

std::optional<HomeDashboardSnapshot> MenuBarPopupViewModel::homeSnapshot() const
{
    // The refresher's snapshot is preferred, so recap and header read the same figures; it is
    // computed afresh only when there is no refresher.
    if (m_environment.homeRefresh)
        return m_environment.homeRefresh->snapshot();
    if (m_environment.runtime)
        return m_environment.runtime->usage().homeDashboardSnapshot(now(), m_environment.runtime->calendar());
    return std::nullopt;
}

qint64 MenuBarPopupViewModel::totalXP() const
{
    if (!m_environment.runtime)
        return 0;
    return MenuBarDailyRecapSnapshot::totalXP(m_environment.runtime->dailyScoreRecords());
}

void MenuBarPopupViewModel::recordDailyRecapPresented(const QString &accountID, const QString &recordID)
{
    if (!m_environment.runtime)
        return;
    MenuBarDailyRecapSnapshot presented;
    // Only the record's id is filled in; the other fields keep their defaults.
    presented.finalizedRecordID = recordID;
    MenuBarDailyRecapSnapshot::recordPresentation(presented, accountID, m_environment.runtime->store().defaults());
}

void MenuBarPopupViewModel::presentDailyRecapIfDue()
{
    assertMainThread();
    if (m_environment.isSignedInPreviewLaunch || !m_environment.accountModel || !m_environment.runtime
        || !m_environment.latestRecapRecordID)
        return;
    // The recap may replace only home, so it never pulls the user away from another page.
    if (!m_environment.accountModel->isSignedIn() || m_route.kind() != Kind::Home)
        return;
    // While a blocked site waits for an unlock decision, no recap interrupts.
    if (!m_environment.runtime->pendingUnlockRequests().isEmpty())
        return;
    const std::optional<QString> accountID = m_environment.accountModel->status().accountUserID();
    const std::optional<HomeDashboardSnapshot> snapshot = homeSnapshot();
    if (!accountID || !snapshot)
        return;
    MenuBarDailyRecapSnapshot latest;
    latest.finalizedRecordID = m_environment.latestRecapRecordID(*snapshot);
    if (!MenuBarDailyRecapSnapshot::shouldPresent(latest, *accountID, m_environment.runtime->store().defaults()))
        return;
    // This dereference relies on shouldPresent having refused a snapshot without a record id.
    const QString recordID = *latest.finalizedRecordID;
    // Set before the move, so anything that reads the source during the page change finds the
    // right one.
    m_dailyRecapEntrySource = automaticRecapSource;
    const MenuBarPopupRoute recap = MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep::Streak);
    navigate(recap, PopupNavigationDirection::Forward);
    // Recorded only once it is on screen, so a recap that did not open is offered again.
    if (m_route == recap)
        recordDailyRecapPresented(*accountID, recordID);
}

void MenuBarPopupViewModel::openDailyRecap(MenuBarDailyRecapStep step)
{
    assertMainThread();
    const QString &source = step == MenuBarDailyRecapStep::Streak ? streakRecapSource : xpRecapSource;
    const std::optional<HomeDashboardSnapshot> snapshot = homeSnapshot();
    // With a total of 0 XP the explainer opens, from 1 XP on the recap does. For the streak, a
    // missing snapshot counts as empty just like a streak of 0.
    const bool isEmpty = step == MenuBarDailyRecapStep::Xp ? totalXP() < 1 : (!snapshot || snapshot->currentStreak < 1);
    if (isEmpty) {
        openDailyRecapInfo(step, source);
        return;
    }
    m_dailyRecapEntrySource = source;
    const MenuBarPopupRoute recap = MenuBarPopupRoute::dailyRecap(step);
    requestNavigation(recap, PopupNavigationDirection::Forward);
    // Unsaved composer changes refuse the move; the recap then counts as unseen.
    if (m_route != recap || !m_environment.accountModel || !m_environment.latestRecapRecordID || !snapshot)
        return;
    const std::optional<QString> accountID = m_environment.accountModel->status().accountUserID();
    const std::optional<QString> recordID = m_environment.latestRecapRecordID(*snapshot);
    // A recap opened by hand is recorded like the automatic one, so the same record is not offered
    // again on home.
    if (accountID && recordID)
        recordDailyRecapPresented(*accountID, *recordID);
}

void MenuBarPopupViewModel::openDailyRecapInfo(MenuBarDailyRecapStep step, const QString &source)
{
    m_environment.telemetry.get().capture(QuorvaneTelemetryEventName::DailyRecapInfoOpened,
        QuorvaneTelemetrySurface::DailyRecap,
        {{QuorvaneTelemetryPropertyKey::RecapSource, QuorvaneTelemetryPropertyValue::token(source)},
            {QuorvaneTelemetryPropertyKey::Topic, QuorvaneTelemetryPropertyValue::token(rawValue(step))}});
    presentTray(MenuBarPopupTrayRoute::dailyRecapInfo(step));
}

// Header.

void MenuBarPopupViewModel::refreshHeader()
{
    const std::optional<Control> control = selectedControl();
    // Built from scratch on every call, so a title or button of the previous page cannot linger.
    MenuBarPopupHeaderState state;
    state.route = m_route;
    state.titleTransitionDirection = m_routeDirection;
    if (control) {
        state.titleOverride = control->name;
        state.hasAddTargets = true;
        // Restart is offered only for a timed control whose lifetime is over: one with FromNowOn
        // never gets it, and one still active gets it once it has ended and the header is
        // refreshed.
        state.hasRestart = control->duration != QuorvaneControlLifetime::FromNowOn && m_environment.runtime
            && !QuorvaneControlLifetimePolicy::isActive(now(), control->duration, control->durationEndDate,
                control->createdAt, control->fixedDuration, m_environment.runtime->calendar());
    }
    if (m_environment.homeRefresh)
        state.currentStreak = m_environment.homeRefresh->snapshot().currentStreak;
    state.totalXP = totalXP();
    m_header->setState(std::move(state));
}

} // namespace quorvane
