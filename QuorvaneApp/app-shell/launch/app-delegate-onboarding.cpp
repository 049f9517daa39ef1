/*
 * Runs the app shell's side of onboarding. Session and browser-surface changes arrive queued and
 * end in refreshOnboardingPresentation, which asks OnboardingPresentation::decide what to do and
 * carries out the answer. Finishing from the window goes through completeOnboarding instead, and
 * both ways meet in openPopupAfterOnboarding. Delayed work runs in coroutines handed to keepTask
 * with the m_lifetime token, and they check a QPointer after sleeping because the delegate may be
 * gone. The view engine, account model, runtime and menu bar controller must exist before
 * setUpOnboardingWindow runs.
 */
#include "app-shell/launch/app-delegate.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/launch/focus-runtime-deleted-account.h"
#include "app-shell/notifications/desktop-notification-center.h"
#include "app-shell/notifications/push-notification-registration.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/status-item/status-tray-availability.h"
#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "onboarding/mac-onboarding-window-view.h"
#include "onboarding/onboarding-presentation-decision.h"

#include "popup-chrome/view-engine.h"

#include "account/user-session-model-support.h"
#include "account/user-session-model.h"
#include "focus-runtime/runtime/focus-runtime.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr TimeInterval popupAfterOnboardingDelay = 0.1;
constexpr TimeInterval popupPreparationAfterLastPage = 1.0;

struct PopupPageAfterOnboarding {
    MenuBarPopupRoute route;
    PopupNavigationDirection direction;
};

PopupPageAfterOnboarding popupPageAfterOnboarding(const FocusRuntime &runtime)
{
    // A user without controls lands in the control composer.
    if (runtime.controls().isEmpty())
        return {MenuBarPopupRoute::createControl(), PopupNavigationDirection::Forward};
    return {MenuBarPopupRoute::home(), PopupNavigationDirection::Back};
}

} // namespace

void AppDelegate::setUpOnboardingWindow()
{
    assertMainThread();
    // Returning here creates no window controller, connects no signals and starts no session task.
    if (isPreviewLaunch())
        return;
    QPointer self {this};
    m_onboardingWindowController = new MacOnboardingWindowController(*m_viewEngine,
        MacOnboardingEnvironment {.accountModel = *m_accountModel,
            .model = *m_model,
            .telemetry = m_services.telemetry.get(),
            .standardDefaults = m_standardDefaults,
            .desktopPicture = DesktopPictureLookup::gnome(m_viewEngine->theme().isDark(), this),
            .trayIconPlace = [self]() -> std::optional<std::pair<QRectF, QRectF>> {
                if (!self)
                    return std::nullopt;
                const std::optional<QRectF> icon = self->m_menuBarController->statusItem().screenGeometry();
                // The icon's centre picks the screen: a 24 by 24 icon at (1900, 0) is looked up at
                // (1912, 12). Without icon geometry, or with a centre on no screen, the place is
                // unknown.
                const QScreen *screen = icon ? QGuiApplication::screenAt(icon->center().toPoint()) : nullptr;
                if (!screen)
                    return std::nullopt;
                return std::pair {*icon, QRectF(screen->geometry())};
            },
            .trayKind =
                [self]() {
                    // A working tray wins over the desktop's name, so GNOME with a tray counts as
                    // Tray.
                    if (self && self->m_trayAvailability && self->m_trayAvailability->isAvailable())
                        return MacOnboardingTrayKind::Tray;
                    // The variable is a colon-separated list and whole entries are compared:
                    // "ubuntu:GNOME" matches, "GNOME-Classic" alone doesn't.
                    const bool isGnome
                        = self && self->m_environment.value(u"XDG_CURRENT_DESKTOP"_s).split(u':').contains(u"GNOME"_s);
                    return isGnome ? MacOnboardingTrayKind::GnomeWithoutTray : MacOnboardingTrayKind::NoTray;
                }},
        MacOnboardingWindowController::Callbacks {
            .onPresentationChange =
                [self](bool isPresented) {
                    if (self)
                        self->applyActivationPolicy(isPresented);
                },
            .onComplete =
                [self] {
                    if (self)
                        self->completeOnboarding();
                },
            .onRequestExit =
                [self] {
                    if (self)
                        self->requestQuit();
                },
            .onDismissIncomplete =
                [self] {
                    // Held in memory only, so a dismissal lasts until the process ends at the
                    // latest. Showing a step, completing onboarding, an explicit sign-out or an
                    // account deletion clears it earlier.
                    if (self)
                        self->m_onboardingDismissedThisSession = true;
                },
            .onLastPageShown =
                [self] {
                    if (self)
                        self->keepTask(self->runPreparePopupOnLastPage(self->m_lifetime));
                },
        },
        this);

    m_menuBarController->setOnboardingForwarder([self] {
        if (!self || !self->isOnboardingWindowVisible())
            return false;
        QQuickWindow *window = self->m_onboardingWindowController->window();
        window->raise();
        window->requestActivate();
        return true;
    });

    observeOnboardingInputs();
    // Checked after the inputs are observed, so a previewed step still follows status and surface
    // changes; only the launch session task is skipped.
    if (showOnboardingPreviewIfRequested())
        return;
    keepTask(runLaunchSessionTask(m_lifetime));
}

// The status handlers read the model when they run, not when the signal was sent. If SigningIn and
// SignedIn follow each other within one turn, both calls see SignedIn, so
// handleSessionStatusChange has to cope with repeats.
void AppDelegate::observeOnboardingInputs()
{
    // Delivered on a later turn of the event loop, so every handler sees the change already stored; the current
    // status comes first, after the launch has finished its synchronous steps.
    connect(
        m_accountModel.get(), &UserSessionModel::statusChanged, this,
        [this] { handleSessionStatusChange(m_accountModel->status()); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { handleSessionStatusChange(m_accountModel->status()); }, Qt::QueuedConnection);
    connect(
        m_model.get(), &FocusRuntime::browserSurfacesChanged, this, [this] { refreshOnboardingPresentation(false); },
        Qt::QueuedConnection);
}

bool AppDelegate::showOnboardingPreviewIfRequested()
{
    if (m_arguments.contains(u"--preview-mac-onboarding-sign-in"_s)) {
        // Removes the stored flag itself, whereas the setup preview below leaves it as it is.
        setCompletedSetup(false);
        if (m_onboardingWindowController)
            m_onboardingWindowController->show(MacOnboardingStep::SignIn);
        return true;
    }
    if (m_arguments.contains(u"--preview-mac-onboarding-setup"_s)) {
        if (m_onboardingWindowController)
            m_onboardingWindowController->show(MacOnboardingStep::Setup);
        return true;
    }
    return false;
}

bool AppDelegate::hasCompletedSetup() const
{
    try {
        // A missing key counts as not completed, and so does a read error below, so a failure
        // isn't mistaken for a finished setup.
        return m_standardDefaults.boolean(MacOnboardingStore::completedSetupKey.toString()).value_or(false);
    } catch (const UserDefaultsError &error) {
        logWarning(lcAppShell(), "onboarding_flag_unreadable", {{"code", error.code()}});
        return false;
    }
}

// False is stored by removing the key, which hasCompletedSetup reads as false. A failed write is
// only logged: the stored flag stays as it was and the caller carries on.
void AppDelegate::setCompletedSetup(bool isCompleted)
{
    const QString key = MacOnboardingStore::completedSetupKey.toString();
    try {
        if (isCompleted)
            m_standardDefaults.set(key, DefaultsValue::boolean(true));
        else
            m_standardDefaults.remove(key);
    } catch (const UserDefaultsError &error) {
        logWarning(lcAppShell(), "onboarding_flag_not_stored", {{"code", error.code()}});
    }
}

// Returns true when the decision names a step to show, and false when it closes the window or
// changes nothing visible.
bool AppDelegate::refreshOnboardingPresentation(bool force)
{
    assertMainThread();
    const OnboardingPresentationDecision decision = OnboardingPresentation::decide({
        .force = force,
        .isUnitTestHost = isUnitTestHost(),
        .isDismissedThisSession = m_onboardingDismissedThisSession,
        .isWindowVisible = isOnboardingWindowVisible(),
        .status = m_accountModel->status().kind(),
        .surfaces = m_model->browserSurfaces(),
        .hasCompletedSetup = hasCompletedSetup(),
    });
    // Independent of the branches below: the flag can be stored in the same pass that shows a step
    // or closes the window.
    if (decision.completesSetupSilently)
        setCompletedSetup(true);
    if (decision.shownStep) {
        m_onboardingDismissedThisSession = false;
        if (m_onboardingWindowController)
            m_onboardingWindowController->show(*decision.shownStep);
        return true;
    }
    if (decision.closesWindowAndOpensPopup) {
        m_onboardingWindowController->close();
        openPopupAfterOnboarding();
    }
    return false;
}

void AppDelegate::completeOnboarding()
{
    assertMainThread();
    // Checked again at the moment of finishing, because the account or the browser surfaces may
    // have changed since the page was drawn. If so, nothing is stored and the window stays open.
    if (!OnboardingPresentation::canComplete(m_accountModel->status().kind(), m_model->browserSurfaces()))
        return;
    // Stored before the window closes, so that a refresh following the close already reads the
    // setup as completed.
    setCompletedSetup(true);
    m_services.telemetry.get().capture(QuorvaneTelemetryEventName::OnboardingCompleted,
        QuorvaneTelemetrySurface::Onboarding,
        {{QuorvaneTelemetryPropertyKey::Flow, QuorvaneTelemetryPropertyValue::token(u"macos_setup"_s)}});
    m_onboardingDismissedThisSession = false;
    if (m_onboardingWindowController)
        m_onboardingWindowController->close();
    keepTask(importPendingControlChallenge());
    openPopupAfterOnboarding();
}

void AppDelegate::openPopupAfterOnboarding()
{
    // When the last page did not make it already, the popup's page is made during the wait, a turn after the
    // onboarding window's close: the window leaves the screen first, and the page is ready when the popup opens.
    QPointer self {this};
    QMetaObject::invokeMethod(
        this,
        [self] {
            // Onboarding may have been shown again before this turn came; then no page is
            // prepared.
            if (self && !self->isOnboardingWindowVisible())
                self->preparePopupForOnboardingEnd();
        },
        Qt::QueuedConnection);
    keepTask(runOpenPopupAfterOnboarding(m_lifetime));
}

QCoro::Task<> AppDelegate::runPreparePopupOnLastPage(CancellationToken token)
{
    QPointer self {this};
    // After the page's own entrance, which the work would stall.
    try {
        co_await m_scheduler.sleep(popupPreparationAfterLastPage, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // The user may have finished or closed the window during the wait. Finishing queues its own
    // preparation, so nothing is lost by stopping here. Testing self first keeps the member call
    // off a destroyed delegate.
    if (self && isOnboardingWindowVisible())
        preparePopupForOnboardingEnd();
}

void AppDelegate::preparePopupForOnboardingEnd()
{
    // Only a user who can finish gets the popup; its page is made while they read the last page, so that finishing
    // only has to draw it.
    if (!OnboardingPresentation::canComplete(m_accountModel->status().kind(), m_model->browserSurfaces()))
        return;
    PopupPageAfterOnboarding page = popupPageAfterOnboarding(*m_model);
    m_menuBarController->preparePopup(std::move(page.route), page.direction);
}

QCoro::Task<> AppDelegate::runOpenPopupAfterOnboarding(CancellationToken token)
{
    QPointer self {this};
    try {
        co_await m_scheduler.sleep(popupAfterOnboardingDelay, token);
    } catch (const CancelledError &) {
        co_return;
    }
    if (!self)
        co_return;
    // Chosen afresh instead of reusing the prepared page: if the user's first control arrived
    // during the wait, the popup opens on home and not in the composer.
    PopupPageAfterOnboarding page = popupPageAfterOnboarding(*m_model);
    m_menuBarController->openPopup(std::move(page.route), page.direction);
}

// Does the work particular to the new kind, then syncs the account identity and refreshes
// onboarding. The queued delivery means the model may report the same kind twice in a row.
void AppDelegate::handleSessionStatusChange(const UserSessionStatus &status)
{
    assertMainThread();
    logInfo(lcAppShell(), "session_status_changed", {{"status", userSessionStatusName(status.kind())}});
    switch (status.kind()) {
    case UserSessionStatus::Kind::SignedOut: {
        m_model->accountActivation().clearAccountScopedState();
        // Read and reset in one go, so that a repeated SignedOut doesn't start a second purge for
        // the same account.
        const std::optional<QString> deletedAccountID = m_accountModel->deletedAccountID();
        m_accountModel->resetDeletedAccountID();
        if (deletedAccountID) {
            // Closing the popup and clearing the dismissal are left to the purge, which does them
            // after the account's data has been handled.
            keepTask(runPurgeDeletedAccount(*deletedAccountID, m_lifetime));
        } else {
            const bool wasExplicit = m_accountModel->completedExplicitSignOut();
            m_accountModel->resetCompletedExplicitSignOut();
            // Only a sign-out the user asked for closes the popup and forgets an earlier
            // dismissal. A session that ends in another way leaves both alone.
            if (wasExplicit) {
                m_onboardingDismissedThisSession = false;
                closePopupForcedAndRefresh();
            }
        }
        break;
    }
    case UserSessionStatus::Kind::SignedIn:
        if (const std::optional<QString> accountID = status.accountUserID()) {
            // Returns instead of breaking: when the account's data isn't activated, the
            // notification request, the challenge import, the identity sync and the onboarding
            // refresh are all skipped.
            if (!m_model->accountActivation().activateAccountData(*accountID))
                return;
        }
        requestNotificationAuthorization();
        keepTask(importPendingControlChallenge());
        break;
    // These kinds need no work of their own but still reach the sync and refresh below. They are
    // listed in place of a default so that a compiler can warn about a kind added later.
    case UserSessionStatus::Kind::SigningIn:
    case UserSessionStatus::Kind::SigningOut:
    case UserSessionStatus::Kind::Deleting:
    case UserSessionStatus::Kind::Linking:
    case UserSessionStatus::Kind::Checking:
        break;
    }
    keepTask(runSyncAccountIdentity(status, m_lifetime));
    refreshOnboardingPresentation(false);
}

void AppDelegate::requestNotificationAuthorization()
{
    QPointer self {this};
    m_notificationCenter->requestAuthorization([self](bool granted, std::optional<QString> error) {
        // The answer may come after the delegate is gone, or when there is no push registration;
        // it is then dropped.
        if (self && self->m_pushRegistration)
            self->m_pushRegistration->handleAuthorizationResult(granted, error);
    });
}

// Takes the status by value because the coroutine may outlive the reference its caller holds. The
// user is filled for SignedIn, SigningOut, Deleting and Linking; for the other kinds an empty user
// is synced.
QCoro::Task<> AppDelegate::runSyncAccountIdentity(UserSessionStatus status, CancellationToken token)
{
    std::optional<QuorvaneAccountUser> user;
    if (status.account())
        user = status.account()->user;
    co_await m_accountModel->syncAccountIdentity(std::move(user), std::move(token));
}

QCoro::Task<> AppDelegate::runPurgeDeletedAccount(QString accountID, CancellationToken token)
{
    QPointer self {this};
    // Let the sign-out's own handling finish first; the hand-over then works on a settled runtime.
    try {
        co_await m_scheduler.sleep(0.0, token);
    } catch (const CancelledError &) {
        co_return;
    }
    // One check is enough for the rest of the body, since no co_await follows it. Adding one would
    // call for another check.
    if (!self)
        co_return;
    FocusRuntimeDeletedAccount runtime(*m_model);
    const DeletedAccountCleanup cleanup
        = handOverDeletedAccount(accountID, runtime, m_model->store().defaults(), m_standardDefaults);
    // An incomplete cleanup doesn't stop the steps below; the log gets the number of keys left
    // behind, not their names.
    if (!cleanup.isComplete())
        logWarning(lcAppShell(), "deleted_account_cleanup_incomplete",
            {{"keys_not_removed", static_cast<qsizetype>(cleanup.keysNotRemoved.size())}});
    // A new sign-in may have begun during the sleep. The old account's data has been dealt with by
    // now, but resetting the setup and closing the popup would disturb the new session.
    if (m_accountModel->status().kind() != UserSessionStatus::Kind::SignedOut)
        co_return;
    // Unlike an explicit sign-out, which keeps the completed flag, a deleted account makes the
    // setup count as not done.
    setCompletedSetup(false);
    m_onboardingDismissedThisSession = false;
    closePopupForcedAndRefresh();
}

} // namespace quorvane
