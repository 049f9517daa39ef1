#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"

namespace quorvane {

/// The pending unlock request a blocked tab resolved to.
struct PendingUnlockResolution {
    FocusAllowedSessionRequest request {};
    /// True when the request was recorded for this block just now, false when a pending one that still fits was reused.
    bool createdRequest = false;

    friend bool operator==(const PendingUnlockResolution &, const PendingUnlockResolution &) = default;
};

} // namespace quorvane
