/*
 * Holds back edits, deletions, sign-out, account deletion, browser blocking changes and quitting
 * until the protection of the controls concerned is met. A request runs at once or becomes the
 * single pending action, shown in a tray whose authorization callback clears that action and then
 * performs it. Sign-out, account deletion and browser changes work through the quit checklist one
 * control at a time, inside one protection walk, and look up the next pending control after each
 * authorization. Quit steps have a tray of their own, driven by the quit coordinator instead of
 * the pending action.
 */
#include "popup/menu-bar-popup-control-protection.h"

#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "focus-runtime/runtime/focus-runtime-pending-control-deletion.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "popup-chrome/banner/menu-bar-status-banner-presenter.h"

#include "controls/controls-logging.h"
#include "focus-runtime/protection/mac-control-protection-error.h"

#include "foundation/error.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// Starts the control's wait ahead of its tray, so the countdown already runs when the tray shows. A failure only
/// leaves a line here: the tray starts the wait again and shows its own error.
void startWaitAhead(FocusRuntimeControlProtection &protection, const QUuid &controlId,
    const QuorvaneControlProtectionRequirement &requirement, Date now)
{
    // Only a proof that carries a wait has something to start. A requirement without a proof, or a
    // proof without seconds, leaves here with nothing done.
    const std::optional<QuorvaneControlProtectionProof> proof = requirement.proof();
    const std::optional<qint64> seconds = proof ? proof->waitSeconds() : std::nullopt;
    if (!seconds)
        return;
    try {
        (void)protection.beginProtectionWait(controlId, *seconds, now);
    } catch (const Error &error) {
        logWarning(lcControls(), "protection_wait_not_started",
            {{"control", controlId.toString(QUuid::WithoutBraces)}, {"code", error.code()}});
    }
}

} // namespace

MenuBarPopupControlProtection::MenuBarPopupControlProtection(FocusRuntime &runtime,
    FocusRuntimeControlProtection &protection, MacAppQuitCoordinator *quitCoordinator,
    MenuBarStatusBannerPresenter &banners, MenuBarPopupControlProtectionHost host, const Clock &clock,
    Scheduler &scheduler, QLocale locale, QObject *parent)
    : QObject(parent)
    , m_runtime(&runtime)
    , m_protection(protection)
    , m_quitCoordinator(quitCoordinator)
    , m_banners(banners)
    , m_host(std::move(host))
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_locale(std::move(locale))
{
    // A control that disappears (or stops needing protection) empties the tray that shows it.
    connect(&runtime, &FocusRuntime::controlsChanged, this, [this] {
        // Either test is enough to drop the tray. A checklist action can fail the second while its
        // control still exists, because its requirement is gone once the control has left the quit
        // checklist.
        if (m_pendingProtectedAction
            && (!controlWithID(m_pendingProtectedAction->controlId())
                || !protectionRequirement(*m_pendingProtectedAction))) {
            if (m_protectedActionTray) {
                m_protectedActionTray->deleteLater();
                m_protectedActionTray = nullptr;
                Q_EMIT protectedActionTrayChanged();
            }
        }
        // The rebuild finds no control for the pending step, so it ends with an empty tray and
        // tells the view.
        if (m_quitStepTray && m_quitCoordinator && m_quitCoordinator->pendingProtectionControlID()
            && !controlWithID(*m_quitCoordinator->pendingProtectionControlID()))
            rebuildQuitStepTray();
    });
    if (quitCoordinator) {
        connect(quitCoordinator, &MacAppQuitCoordinator::pendingProtectionControlIDChanged, this,
            &MenuBarPopupControlProtection::rebuildQuitStepTray);
        // A quit step may already be pending when this object is built, and no signal would report
        // it.
        rebuildQuitStepTray();
    }
}

MenuBarPopupControlProtection::~MenuBarPopupControlProtection()
{
    // An open walk is handed back even if the popup goes away in the middle of it. This calls into
    // m_protection, which therefore has to outlive this object.
    endWalk();
}

std::optional<Control> MenuBarPopupControlProtection::controlWithID(const QUuid &id) const
{
    if (!m_runtime)
        return std::nullopt;
    // The local list keeps both iterators below in the same container. The caller gets a copy of
    // the control, as the list ends with this call.
    const QList<Control> controls = m_runtime->controls();
    const auto found = std::find_if(controls.begin(), controls.end(), [&](const Control &c) { return c.id == id; });
    return found == controls.end() ? std::nullopt : std::optional(*found);
}

std::optional<QuorvaneControlProtectionRequirement> MenuBarPopupControlProtection::protectionRequirement(
    const MacControlProtectedAction &action) const
{
    const Date now = m_clock.now();
    // Actions outside the checklist ask for the control's edit requirement. Checklist actions take
    // the requirement from the quit checklist, and a control that is not on it yields none, which
    // requestProtectedAction() treats as free to go on.
    if (!action.isChecklistAction())
        return m_protection.editProtectionRequirement(action.controlId(), now);
    for (const MacControlProtectionChecklistItem &item : m_protection.quitProtectionChecklist(now)) {
        if (item.id() == action.controlId())
            return item.requirement;
    }
    return std::nullopt;
}

std::optional<QString> MenuBarPopupControlProtection::protectionProgressLabel(
    const MacControlProtectedAction &action) const
{
    // Only these two kinds walk through several controls under the pending action. Quit steps get
    // their progress text from the coordinator.
    if (action.kind() != MacControlProtectedAction::Kind::SignOut
        && action.kind() != MacControlProtectedAction::Kind::BrowserBlocking)
        return std::nullopt;
    const QList<MacControlProtectionChecklistItem> checklist = m_protection.quitProtectionChecklist(m_clock.now());
    // With a single control there is no progress to tell, so the label is left out.
    if (checklist.size() < 2)
        return std::nullopt;
    for (qsizetype index = 0; index < checklist.size(); ++index) {
        // The index counts from zero and the label from one: index 1 in a checklist of three gives
        // "control 2 of 3".
        if (checklist[index].id() == action.controlId())
            return u"control %1 of %2"_s.arg(index + 1).arg(checklist.size());
    }
    return std::nullopt;
}

void MenuBarPopupControlProtection::requestProtectedAction(const MacControlProtectedAction &action)
{
    assertMainThread();
    const std::optional<QuorvaneControlProtectionRequirement> requirement = protectionRequirement(action);
    // No requirement and an already authorized one both mean there is nothing to ask, so the
    // action runs in this same call and no tray appears.
    if (!requirement || requirement->kind() == QuorvaneControlProtectionRequirement::Kind::Authorized) {
        performProtectedAction(action);
        return;
    }
    // The wait has to start before the action is set, because setting it builds the tray from a
    // requirement that is read afresh.
    startWaitAhead(m_protection, action.controlId(), *requirement, m_clock.now());
    setPendingProtectedAction(action);
}

void MenuBarPopupControlProtection::performProtectedAction(const MacControlProtectedAction &action)
{
    assertMainThread();
    switch (action.kind()) {
    case MacControlProtectedAction::Kind::Edit:
        m_host.requestRoute(MenuBarPopupRoute::editControl(action.controlId()), PopupNavigationDirection::Forward);
        return;
    case MacControlProtectedAction::Kind::Delete: {
        // The control may have disappeared between the request and its authorization; there is
        // then nothing left to delete.
        if (!m_runtime || !controlWithID(action.controlId()))
            return;
        // Read before the composer is cleared and the control deleted, so going back depends on
        // the page that was open when the deletion began.
        const bool isShowingDetails = m_host.route() == MenuBarPopupRoute::controlDetails(action.controlId());
        m_host.clearComposerChanges();
        std::unique_ptr<FocusRuntimePendingControlDeletion> deletion
            = FocusRuntimePendingControlDeletion::deleteControl(*m_runtime, action.controlId());
        // A refused deletion is reported by the runtime's own error line.
        if (!deletion)
            return;
        if (isShowingDetails)
            m_host.navigate(MenuBarPopupRoute::controlsList(), PopupNavigationDirection::Back);
        // The presenter takes ownership of the pending deletion before the banner shows, so it
        // already holds it when the banner appears.
        m_banners.setPendingControlDeletion(std::move(deletion));
        m_banners.showStatusBanner(MenuBarStatusBanner::make(u"Control deleted."_s, true));
        return;
    }
    case MacControlProtectedAction::Kind::Quit:
        completeQuitProtectionStep(action.controlId());
        return;
    case MacControlProtectedAction::Kind::SignOut:
        continueSignOutWalk();
        return;
    case MacControlProtectedAction::Kind::BrowserBlocking:
        // An action of this kind must carry its change, as it is dereferenced without a test.
        // requestBrowserProtectionChange() builds its actions with one.
        requestBrowserProtectionChange(*action.browserChange());
        return;
    }
}

void MenuBarPopupControlProtection::requestSignOut()
{
    assertMainThread();
    // Set before the walk starts, because the end of the walk reads it to choose between signing
    // out and deleting the account. Both entry points write it, so the choice of an abandoned walk
    // does not carry over.
    m_signOutWalkDeletesAccount = false;
    continueSignOutWalk();
}

void MenuBarPopupControlProtection::requestAccountDeletion()
{
    assertMainThread();
    m_signOutWalkDeletesAccount = true;
    continueSignOutWalk();
}

void MenuBarPopupControlProtection::continueSignOutWalk()
{
    // No list of remaining controls is kept: the next one is looked up at each step, so controls
    // that change during the walk are taken into account.
    const std::optional<MacControlProtectionChecklistItem> next
        = m_protection.nextPendingQuitProtectionItem(m_clock.now());
    if (!next) {
        endWalk();
        if (m_signOutWalkDeletesAccount) {
            if (m_host.openAccountDeletion)
                m_host.openAccountDeletion();
        } else if (m_host.signOut) {
            m_host.signOut();
        }
        return;
    }
    // The walk opens at the first control that still needs its protection met and stays the same
    // for those that follow.
    beginWalkIfNeeded();
    startWaitAhead(m_protection, next->id(), next->requirement, m_clock.now());
    setPendingProtectedAction(MacControlProtectedAction::signOut(next->id()));
}

void MenuBarPopupControlProtection::requestBrowserProtectionChange(const MacBrowserProtectionAction &change)
{
    assertMainThread();
    const Date now = m_clock.now();
    // With two controls pending, A and B, this method runs three times: it asks for A, then after
    // A's authorization for B, and after B's it finds none and applies the change. The change
    // travels inside each action, so no member has to remember it.
    const std::optional<MacControlProtectionChecklistItem> next = m_protection.nextPendingQuitProtectionItem(now);
    if (!next) {
        if (m_runtime) {
            // Every kind other than PauseMonitoring takes one browser out of blocking, so such a
            // change must name its browser.
            if (change.kind() == MacBrowserProtectionAction::Kind::PauseMonitoring)
                m_runtime->browserEnforcement().stopMonitoring(now);
            else
                m_runtime->browserEnforcement().setBrowserIncluded(*change.browser(), false, now);
        }
        endWalk();
        return;
    }
    beginWalkIfNeeded();
    requestProtectedAction(MacControlProtectedAction::browserBlocking(next->id(), change));
}

void MenuBarPopupControlProtection::completeProtectedAction(const MacControlProtectedAction &action)
{
    assertMainThread();
    // A replaced tray lives on until a later turn of the event loop. Its callback must not carry
    // out an action that is no longer the pending one.
    if (m_pendingProtectedAction != action)
        return;
    try {
        (void)m_protection.authorizeProtection(action.controlId(), m_clock.now());
    } catch (const Error &error) {
        logWarning(lcControls(), "protection_not_authorized",
            {{"control", action.controlId().toString(QUuid::WithoutBraces)}, {"code", error.code()}});
        // A failed authorization ends the whole attempt: the user is told, the walk is given back,
        // the tray is emptied and the action is not performed.
        showUnavailableBanner();
        endWalk();
        setPendingProtectedAction(std::nullopt);
        return;
    }
    // A walk sets the next control's action in the same step, so its tray stays up.
    setPendingProtectedAction(std::nullopt);
    // The reference may point into the old tray's own callback. It is still valid after the action
    // was cleared, because that tray is only scheduled for deletion.
    performProtectedAction(action);
}

void MenuBarPopupControlProtection::completeQuitProtectionStep(const QUuid &controlId)
{
    assertMainThread();
    if (!m_quitCoordinator)
        return;
    try {
        // The tray is not touched here. It is rebuilt when the coordinator signals that its
        // pending control has changed.
        m_quitCoordinator->completeProtectionStep(controlId, m_clock.now());
    } catch (const Error &error) {
        logWarning(lcControls(), "quit_step_not_authorized",
            {{"control", controlId.toString(QUuid::WithoutBraces)}, {"code", error.code()}});
        showUnavailableBanner();
        // One failed step abandons all the remaining ones, so the quit does not go on past a
        // control that was not authorized.
        m_quitCoordinator->clearProtectionSteps();
    }
}

void MenuBarPopupControlProtection::requestDelete(const QString &controlId)
{
    // QUuid::fromString() gives a null UUID for malformed text instead of failing, so a bad id is
    // looked up like any other.
    requestProtectedAction(MacControlProtectedAction::remove(QUuid::fromString(controlId)));
}

void MenuBarPopupControlProtection::requestEdit(const QString &controlId)
{
    requestProtectedAction(MacControlProtectedAction::edit(QUuid::fromString(controlId)));
}

void MenuBarPopupControlProtection::closeProtectedActionTray()
{
    assertMainThread();
    // The partner code check belongs to the pending control, so it is discarded while the action
    // still tells which control that is.
    if (m_pendingProtectedAction)
        m_protection.discardPartnerCodeVerification(m_pendingProtectedAction->controlId());
    endWalk();
    setPendingProtectedAction(std::nullopt);
}

void MenuBarPopupControlProtection::closeQuitStepTray()
{
    assertMainThread();
    if (!m_quitCoordinator)
        return;
    // The pending id is read before the steps are cleared, as it names the control whose partner
    // code check is discarded.
    if (const std::optional<QUuid> pending = m_quitCoordinator->pendingProtectionControlID())
        m_protection.discardPartnerCodeVerification(*pending);
    m_quitCoordinator->clearProtectionSteps();
}

void MenuBarPopupControlProtection::clearPendingProtectedAction()
{
    closeProtectedActionTray();
}

void MenuBarPopupControlProtection::showUnavailableBanner()
{
    m_banners.showStatusBanner(MenuBarStatusBanner::make(u"That control is no longer available."_s, false));
}

MenuBarControlProtectionTrayModel *MenuBarPopupControlProtection::makeTray(const Control &control,
    const MacControlProtectedAction &action, const QuorvaneControlProtectionRequirement &requirement,
    std::optional<QString> progressLabel, std::function<void()> onClose, std::function<void()> onAuthorized)
{
    const QUuid controlId = control.id;
    // The tray's callbacks can run long after this call, so they hold a guarded pointer and a
    // copied id. If the protection object has gone, they report the control as not found.
    QPointer<FocusRuntimeControlProtection> protection(&m_protection);
    MenuBarControlProtectionTrayActions actions {
        .validatePartnerCode = [protection, controlId](QString code, CancellationToken token) -> QCoro::Task<> {
            // This lambda is not a coroutine itself: it hands on the task it gets, so the error
            // below is thrown at the call and not when the task is awaited.
            if (!protection)
                throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
            return protection->verifyPartnerCode(controlId, std::move(code), std::move(token));
        },
        .beginWait =
            [protection, controlId, this](qint64 seconds) {
                if (!protection)
                    throw MacControlProtectionError(MacControlProtectionError::Case::ControlNotFound);
                // The wait counts from the moment the button is pressed, not from when the tray
                // was built. Using `this` is possible because it is the tray's parent and deletes
                // it.
                return protection->beginProtectionWait(controlId, seconds, m_clock.now());
            },
        .onClose = std::move(onClose),
        .onAuthorized = std::move(onAuthorized),
        .browserName =
            [runtime = m_runtime](SupportedBrowser browser) {
                // Without a runtime the browser's built-in short name stands in.
                return runtime ? runtime->browserEnforcement().browserName(browser) : shortName(browser);
            },
    };
    auto *tray = new MenuBarControlProtectionTrayModel(control, action, requirement,
        m_host.partnerDisplayName ? m_host.partnerDisplayName() : std::nullopt, std::move(progressLabel),
        std::move(actions), m_clock, m_scheduler, m_locale, m_runtime ? m_runtime->calendar() : Calendar::system(),
        this);
    // Called before the tray is returned, so it has appeared by the time the callers announce it
    // to the view.
    tray->appear();
    return tray;
}

void MenuBarPopupControlProtection::setPendingProtectedAction(std::optional<MacControlProtectedAction> action)
{
    // Asking again for the action that is already pending keeps the present tray, along with
    // whatever was entered in it.
    if (m_pendingProtectedAction == action)
        return;
    const bool movesToAnotherControl
        = !m_pendingProtectedAction || !action || m_pendingProtectedAction->controlId() != action->controlId();
    m_pendingProtectedAction = std::move(action);
    if (movesToAnotherControl || !m_protectedActionTray)
        rebuildProtectedActionTray();
    else
        Q_EMIT protectedActionTrayChanged();
}

void MenuBarPopupControlProtection::rebuildProtectedActionTray()
{
    // The old tray may be the caller (its own button ran this), so it goes on the next turn.
    if (m_protectedActionTray)
        m_protectedActionTray->deleteLater();
    m_protectedActionTray = nullptr;
    if (m_pendingProtectedAction) {
        // A copy, because the callback below must keep naming this action after the pending one
        // has been cleared or replaced.
        const MacControlProtectedAction action = *m_pendingProtectedAction;
        const std::optional<Control> control = controlWithID(action.controlId());
        const std::optional<QuorvaneControlProtectionRequirement> requirement = protectionRequirement(action);
        if (control && requirement) {
            m_protectedActionTray = makeTray(
                *control, action, *requirement, protectionProgressLabel(action), [this] { closeProtectedActionTray(); },
                [this, action] { completeProtectedAction(action); });
        }
    }
    // Sent even when no tray was made, so that the view lets go of the old one before it is
    // deleted.
    Q_EMIT protectedActionTrayChanged();
}

void MenuBarPopupControlProtection::rebuildQuitStepTray()
{
    // As with the other tray, its own button may have led here, so it must survive the current
    // call.
    if (m_quitStepTray)
        m_quitStepTray->deleteLater();
    m_quitStepTray = nullptr;
    const std::optional<QUuid> pending
        = m_quitCoordinator ? m_quitCoordinator->pendingProtectionControlID() : std::nullopt;
    if (pending) {
        const std::optional<Control> control = controlWithID(*pending);
        const QList<MacControlProtectionChecklistItem> checklist = m_protection.quitProtectionChecklist(m_clock.now());
        const auto item = std::find_if(
            checklist.begin(), checklist.end(), [&](const auto &candidate) { return candidate.id() == *pending; });
        // The requirement comes from the checklist item, so a pending control that is no longer
        // listed gets no tray.
        if (control && item != checklist.end()) {
            const QString progress = m_quitCoordinator->protectionProgressText();
            const QUuid id = *pending;
            // The coordinator's empty progress text is turned into no label at all.
            m_quitStepTray = makeTray(
                *control, MacControlProtectedAction::quit(id), item->requirement,
                progress.isEmpty() ? std::nullopt : std::optional(progress), [this] { closeQuitStepTray(); },
                [this, id] { completeQuitProtectionStep(id); });
        }
    }
    Q_EMIT quitStepTrayChanged();
}

void MenuBarPopupControlProtection::beginWalkIfNeeded()
{
    // Called at each step of a walk, yet only the first call opens one; a second id would
    // overwrite the first, which could then no longer be ended.
    if (!m_walkID)
        m_walkID = m_protection.beginProtectionWalk();
}

void MenuBarPopupControlProtection::endWalk()
{
    // The id is cleared before the call, so ending twice, or ending without a walk, does nothing.
    // Callers can therefore end the walk without first checking for one.
    if (const std::optional<QUuid> walk = std::exchange(m_walkID, std::nullopt))
        m_protection.endProtectionWalk(*walk);
}

} // namespace quorvane
