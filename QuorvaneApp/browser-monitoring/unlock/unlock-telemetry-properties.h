#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"

#include "telemetry/vocabulary/quorvane-telemetry-properties.h"

#include <QString>
#include <QStringView>

namespace quorvane {

/// A case name as a telemetry token: every upper-case letter becomes "_" and the letter in lower case, except that
/// a leading letter gets no "_"; everything else stays as it is ("beforeScrollWait10Minutes" gives
/// "before_scroll_wait10_minutes").
[[nodiscard]] QString telemetrySnakeCase(QStringView text);

/// The properties that tie every event of one unlock attempt together: "attempt_id", the request's id in lower
/// case, and "variant", the unlock method for an over-limit request or "configured_stack" for a friction request.
[[nodiscard]] QuorvaneTelemetryProperties unlockAttemptTelemetryProperties(const FocusAllowedSessionRequest &request);

} // namespace quorvane
