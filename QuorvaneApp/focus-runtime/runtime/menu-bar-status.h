#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "focus-runtime/unlock/focus-allowed-session.h"

#include "browser-monitoring/browsers/browser-setup-issue.h"

#include "foundation/calendar.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace quorvane {

/// The runtime state that the status item sums up in one line and one symbol.
struct MenuBarStatusInput {
    std::optional<FocusAllowedSession> activeSession {};
    /// The most recent pending unlock request; only it counts.
    std::optional<FocusAllowedSessionRequest> pendingUnlockRequest {};
    bool isMonitoringEnabled = false;
    /// What keeps the included browsers from being monitored; none when they are ready.
    std::optional<BrowserSetupIssue> browserSetupIssue {};
    /// The name of the first included browser that is open without access ("Chromium"); none when every open one
    /// is monitored.
    std::optional<QString> browserWithoutAccess {};

    friend bool operator==(const MenuBarStatusInput &, const MenuBarStatusInput &) = default;
};

/// The status item's texts, first matching state wins: a live session with its countdown, an over-limit request
/// that needs a partner's code or has no way out, a request that is ready or still waiting, then monitoring off,
/// a browser open without access, the browser setup issue, or monitoring on.
namespace MenuBarStatus {

/// `now` is the current time; the session's end is written as a short time of day in the calendar's time zone.
[[nodiscard]] QString title(const MenuBarStatusInput &input, Date now, const Calendar &calendar, const QLocale &locale);
/// The symbol name. The session counts as live before `renderedAt`, the moment the item renders for; a request's
/// readiness is judged at `now`.
[[nodiscard]] QString symbolName(const MenuBarStatusInput &input, Date renderedAt, Date now);

} // namespace MenuBarStatus

} // namespace quorvane
