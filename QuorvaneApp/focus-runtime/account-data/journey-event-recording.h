#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"

#include "ledger/evidence/quorvane-journey-event.h"

#include <QList>
#include <QUuid>

namespace quorvane {

/// The path a request's journey takes: the breaker for an over-limit request, friction for every other one.
[[nodiscard]] QuorvaneJourneyPath journeyPath(QuorvaneInterruptionFlowKind kind);

/// `events` with one more step of `request`'s unlock journey at the end, identified by `eventID`. Each stage is
/// recorded at most once per request: when `events` already hold `stage` for the request, they come back unchanged.
[[nodiscard]] QList<QuorvaneJourneyEvent> recordingJourneyEvent(QList<QuorvaneJourneyEvent> events,
    QuorvaneJourneyStage stage, const FocusAllowedSessionRequest &request, Date occurredAt, const QUuid &eventID);

} // namespace quorvane
