/*
 * Gathers the runtime's session, requests, monitoring switch and browser state into one input,
 * from which MenuBarStatus derives the title and the symbol. The input is built anew on each call
 * and nothing is cached. Of several pending requests the last one is used, and of several browsers
 * without access the first.
 */
#include "focus-runtime.h"

#include "focus-runtime/runtime/menu-bar-status.h"

#include "foundation/main-thread.h"

namespace quorvane {

namespace {

MenuBarStatusInput statusInput(const FocusRuntime &runtime)
{
    const QList<SupportedBrowser> withoutAccess = runtime.browserEnforcement().browsersRunningWithoutAccess();
    return MenuBarStatusInput {.activeSession = runtime.activeSession(),
        .pendingUnlockRequest = runtime.pendingUnlockRequests().isEmpty()
            ? std::nullopt
            : std::optional<FocusAllowedSessionRequest>(runtime.pendingUnlockRequests().last()),
        .isMonitoringEnabled = runtime.isMonitoringEnabled(),
        .browserSetupIssue = browserSetupIssue(runtime.browserSurfaces(), runtime.includedBrowserIds()),
        .browserWithoutAccess = withoutAccess.isEmpty()
            ? std::nullopt
            : std::optional(runtime.browserEnforcement().browserName(withoutAccess.first()))};
}

} // namespace

QString FocusRuntime::menuBarStatusTitle() const
{
    assertMainThread();
    return MenuBarStatus::title(statusInput(*this), now(), m_calendar, m_locale);
}

QString FocusRuntime::menuBarStatusSymbolName(Date now) const
{
    // The parameter hides the method of the same name, so `this->now()` is the runtime's clock;
    // the two moments may differ.
    assertMainThread();
    return MenuBarStatus::symbolName(statusInput(*this), now, this->now());
}

} // namespace quorvane
