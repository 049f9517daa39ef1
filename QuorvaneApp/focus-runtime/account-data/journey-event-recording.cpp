/*
 * Maps a request's kind to its journey path and appends journey steps to a list of events. The
 * list is taken by value, so the caller's own stays unchanged and the returned one must be kept.
 */
#include "journey-event-recording.h"

#include <algorithm>

namespace quorvane {

QuorvaneJourneyPath journeyPath(QuorvaneInterruptionFlowKind kind)
{
    switch (kind) {
    case QuorvaneInterruptionFlowKind::OverLimit:
        return QuorvaneJourneyPath::Breaker;
    case QuorvaneInterruptionFlowKind::Normal:
        break;
    }
    return QuorvaneJourneyPath::Friction;
}

QList<QuorvaneJourneyEvent> recordingJourneyEvent(QList<QuorvaneJourneyEvent> events, QuorvaneJourneyStage stage,
    const FocusAllowedSessionRequest &request, Date occurredAt, const QUuid &eventID)
{
    // eventID plays no part in this test, so repeating a stage under a new id still adds nothing.
    const bool isRecorded = std::ranges::any_of(events,
        [&](const QuorvaneJourneyEvent &event) { return event.journeyID == request.id && event.stage == stage; });
    if (isRecorded)
        return events;
    events.append(QuorvaneJourneyEvent {.id = eventID,
        .journeyID = request.id,
        .controlID = request.controlID,
        .path = journeyPath(request.kind),
        .stage = stage,
        .occurredAt = occurredAt});
    return events;
}

} // namespace quorvane
