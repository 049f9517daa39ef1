/*
 * Carries out every quit wish and decides what a reopen or the settings command brings to the
 * front. A quit either opens the popup's settings with a confirmation, or sets a permit in the
 * quit coordinator and goes straight on. requestTermination has that permit judged by
 * applicationShouldTerminate and, on TerminateNow, runs the closing work before it leaves the
 * event loop. The m_hasTerminated flag limits the closing work to one run, whichever route gets
 * there first.
 */
#include "app-shell/launch/app-delegate.h"

#include "app-shell/app-shell-logging.h"
#include "app-shell/notifications/browser-access-notifier.h"
#include "app-shell/status-item/menu-bar-controller.h"
#include "app-shell/windows/mac-onboarding-window-controller.h"
#include "app-shell/windows/menu-bar-popup-controller.h"
#include "focus-runtime/protection/mac-app-quit-coordinator.h"
#include "onboarding/mac-onboarding-window-view.h"

#include "account/user-session-model.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>

namespace quorvane {

bool AppDelegate::isOnboardingWindowVisible() const
{
    // The controller may be null, so the window and its visibility are asked for only after the
    // pointer test; the decision then receives three plain booleans.
    const MacOnboardingWindowController *controller = m_onboardingWindowController;
    return AppTerminationDecision::isOnboardingWindowVisible(
        controller != nullptr, controller && controller->window(), controller && controller->isWindowVisible());
}

AppTerminationDecision::Reply AppDelegate::applicationShouldTerminate()
{
    assertMainThread();
    MacAppQuitCoordinator &coordinator = appQuitCoordinator();
    const AppTerminationDecision::Outcome outcome
        = AppTerminationDecision::decide(coordinator.permitsImmediateTermination(), m_accountModel->isSignedIn());
    // The permit is spent by the decision that used it, so the next termination request is judged
    // without it.
    if (outcome.consumesImmediateTermination)
        coordinator.setPermitsImmediateTermination(false);
    if (outcome.beginsConfirmation) {
        // The confirmation lives in the popup, also while the onboarding window is on screen.
        m_menuBarController->openSettings();
        coordinator.beginConfirmation(m_clock.now());
        logInfo(lcAppShell(), "termination_deferred_to_confirmation");
    }
    return outcome.reply;
}

AppTerminationDecision::Reply AppDelegate::requestTermination()
{
    assertMainThread();
    // Once the closing work has run, a repeated request gets the same answer without a second
    // quit().
    if (m_hasTerminated)
        return AppTerminationDecision::Reply::TerminateNow;
    const AppTerminationDecision::Reply reply = applicationShouldTerminate();
    if (reply == AppTerminationDecision::Reply::TerminateNow) {
        // Runs before quit(), so the snapshot is written first; the later aboutToQuit call returns
        // at the flag.
        applicationWillTerminate();
        QCoreApplication::quit();
    }
    return reply;
}

void AppDelegate::handleTerminationSignal(int signalNumber)
{
    assertMainThread();
    logInfo(lcAppShell(), "terminating_on_signal", {{"signal", signalNumber}});
    // Must be set before the request: without the permit, a signal would be judged like any other
    // request and could wait for a confirmation.
    appQuitCoordinator().setPermitsImmediateTermination(true);
    requestTermination();
}

void AppDelegate::applicationWillTerminate()
{
    assertMainThread();
    if (m_hasTerminated)
        return;
    // Set ahead of the work, so that a nested call made during the save returns at once.
    m_hasTerminated = true;
    for (const auto &connection : std::as_const(m_windowObservers))
        disconnect(connection);
    m_windowObservers.clear();
    // A change of the last quarter second is still waiting for its debounced save; it must not be lost.
    m_model->persistSnapshotImmediately();
    logInfo(lcAppShell(), "application_terminating");
}

void AppDelegate::requestQuit()
{
    assertMainThread();
    switch (AppTerminationDecision::decideQuitRequest(m_accountModel->isSignedIn())) {
    case AppTerminationDecision::QuitRequest::BeginConfirmation:
        m_menuBarController->openSettings();
        appQuitCoordinator().beginConfirmation(m_clock.now());
        return;
    case AppTerminationDecision::QuitRequest::TerminateImmediately:
        // The popup closes first; the permit must precede terminate(), because the coordinator was
        // built with requestTermination as its callback, and that reads the permit.
        closePopupForcedAndRefresh();
        appQuitCoordinator().setPermitsImmediateTermination(true);
        appQuitCoordinator().terminate();
        return;
    }
}

void AppDelegate::showSettings()
{
    assertMainThread();
    if (isOnboardingWindowVisible()) {
        QQuickWindow *window = m_onboardingWindowController->window();
        window->raise();
        window->requestActivate();
        closePopupForcedAndRefresh();
        return;
    }
    m_menuBarController->openSettings();
}

void AppDelegate::closePopupForcedAndRefresh()
{
    m_menuBarController->popupController().close(true);
    m_menuBarController->updateStatusItem();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    assertMainThread();
    logInfo(lcAppShell(), "application_reopened", {{"has_visible_windows", hasVisibleWindows}});
    if (hasVisibleWindows)
        return true;
    // Settings open only if the onboarding refresh returns false; the reopen itself is answered
    // with false either way.
    if (!refreshOnboardingPresentation(true))
        showSettings();
    return false;
}

void AppDelegate::applyActivationPolicy(bool isOnboardingPresented)
{
    assertMainThread();
    // Linux has no Dock: the regular policy gives the popup a task-bar entry like a normal window's.
    m_isRegularActivationPolicy = isOnboardingPresented || showsDockIcon();
    m_menuBarController->popupController().setShowsTaskbarEntry(showsDockIcon());
    // The notifier is made later in the launch than the first call of this method, and not at all
    // in a preview, hence the test.
    if (m_browserAccessNotifier)
        m_browserAccessNotifier->setHeld(isOnboardingPresented);
}

} // namespace quorvane
