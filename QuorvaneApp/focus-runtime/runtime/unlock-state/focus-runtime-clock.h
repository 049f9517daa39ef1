#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "focus-runtime/unlock/focus-allowed-session.h"

#include "foundation/date.h"

#include <QList>

#include <optional>

namespace quorvane {

/// The margin past a due moment at which the runtime's clock wakes, and its shortest sleep.
inline constexpr TimeInterval runtimeClockMargin = 0.25;
/// How long a pending unlock request lives after it became ready.
inline constexpr TimeInterval staleUnlockRequestAge = 86400.0;

/// The sleep before the runtime's next tick at `now`: the end of the session, the end of a wait still ahead, or a
/// request going stale, whichever comes first, plus the margin; none when nothing is due.
[[nodiscard]] std::optional<TimeInterval> nextRuntimeClockInterval(const std::optional<FocusAllowedSession> &session,
    const QList<FocusAllowedSessionRequest> &pendingRequests, Date now);

} // namespace quorvane
