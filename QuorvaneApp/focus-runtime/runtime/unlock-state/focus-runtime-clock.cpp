#include "focus-runtime-clock.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

/// A wait shorter than this is ready at once and never wakes the clock.
constexpr TimeInterval readinessThreshold = 1.0;

} // namespace

std::optional<TimeInterval> nextRuntimeClockInterval(const std::optional<FocusAllowedSession> &session,
    const QList<FocusAllowedSessionRequest> &pendingRequests, Date now)
{
    std::optional<Date> earliest;
    const auto consider = [&earliest](Date moment) {
        if (!earliest || moment < *earliest)
            earliest = moment;
    };
    if (session)
        consider(session->endsAt);
    for (const FocusAllowedSessionRequest &request : pendingRequests) {
        // Only a wait still ahead wakes the clock; a request that is already ready waits only for going stale.
        if (static_cast<double>(request.waitDurationSeconds) >= readinessThreshold
            && std::ceil(request.readyAt.secondsSince(now)) >= readinessThreshold)
            consider(request.readyAt);
        consider(request.readyAt.addingSeconds(staleUnlockRequestAge));
    }
    if (!earliest)
        return std::nullopt;
    return std::max(runtimeClockMargin, earliest->secondsSince(now) + runtimeClockMargin);
}

} // namespace quorvane
