/*
 * Checks how recordingJourneyEvent extends a list of events: a new stage is appended with the
 * request's ID as its journey, a stage that the journey already has leaves the list as it was, and
 * the path follows the request's kind. Event IDs and dates are passed in by the tests, so whole
 * lists can be compared exactly.
 */
#include "account-data-test-support.h"

#include "focus-runtime/account-data/journey-event-recording.h"

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using testing_support::uuid;

using testing_support::controlID;
const QUuid firstRequestID = uuid(u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d");
const QUuid secondRequestID = uuid(u"11111111-2222-4333-8444-555555555555");

FocusAllowedSessionRequest request(const QUuid &id, QuorvaneInterruptionFlowKind kind)
{
    return FocusAllowedSessionRequest {.id = id, .controlID = controlID, .sourceControlIDs = {controlID}, .kind = kind};
}

// Puts n in the first field and keeps the rest constant, so journeyEventID(1) is
// 00000001-0000-4000-8000-000000000000 and different numbers give different IDs.
QUuid journeyEventID(int n)
{
    return QUuid(static_cast<uint>(n), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
}

TEST(JourneyEventRecording, appendsTheStepWithTheRequestsJourney)
{
    // Belongs to another journey than the request below, so it must come back unchanged and ahead
    // of the new event.
    const QuorvaneJourneyEvent existing {.id = journeyEventID(9),
        .journeyID = secondRequestID,
        .controlID = controlID,
        .path = QuorvaneJourneyPath::Friction,
        .stage = QuorvaneJourneyStage::Requested,
        .occurredAt = Date {1.0}};
    const QList<QuorvaneJourneyEvent> events = recordingJourneyEvent({existing}, QuorvaneJourneyStage::Cancelled,
        request(firstRequestID, QuorvaneInterruptionFlowKind::Normal), Date {7.5e8}, journeyEventID(1));
    EXPECT_EQ(events,
        (QList<QuorvaneJourneyEvent> {existing,
            QuorvaneJourneyEvent {.id = journeyEventID(1),
                .journeyID = firstRequestID,
                .controlID = controlID,
                .path = QuorvaneJourneyPath::Friction,
                .stage = QuorvaneJourneyStage::Cancelled,
                .occurredAt = Date {7.5e8}}}));
}

TEST(JourneyEventRecording, eachStageOncePerRequest)
{
    const FocusAllowedSessionRequest first = request(firstRequestID, QuorvaneInterruptionFlowKind::Normal);
    QList<QuorvaneJourneyEvent> events
        = recordingJourneyEvent({}, QuorvaneJourneyStage::Requested, first, Date {1.0}, journeyEventID(1));
    const QList<QuorvaneJourneyEvent> once = events;
    // Repeats the stage with a later date and another ID; comparing whole lists shows that the
    // first event is kept, not replaced by the newer one.
    events = recordingJourneyEvent(events, QuorvaneJourneyStage::Requested, first, Date {2.0}, journeyEventID(2));
    EXPECT_EQ(events, once);

    events = recordingJourneyEvent(events, QuorvaneJourneyStage::Expired, first, Date {3.0}, journeyEventID(3));
    events = recordingJourneyEvent(events, QuorvaneJourneyStage::Requested,
        request(secondRequestID, QuorvaneInterruptionFlowKind::Normal), Date {4.0}, journeyEventID(4));
    // Four calls leave three events: the repeated Requested is dropped, while Expired is a new
    // stage and the last Requested belongs to another journey.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events.at(1).stage, QuorvaneJourneyStage::Expired);
    EXPECT_EQ(events.at(2).journeyID, secondRequestID);
}

TEST(JourneyEventRecording, overLimitRequestsTakeTheBreakerPath)
{
    const struct {
        QuorvaneInterruptionFlowKind kind;
        QuorvaneJourneyPath path;
    } cases[] = {{QuorvaneInterruptionFlowKind::Normal, QuorvaneJourneyPath::Friction},
        {QuorvaneInterruptionFlowKind::OverLimit, QuorvaneJourneyPath::Breaker}};
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString());
        EXPECT_EQ(journeyPath(c.kind), c.path);
        // Records through the full call as well, so the mapping is checked both alone and as it
        // lands in an event.
        const QList<QuorvaneJourneyEvent> events = recordingJourneyEvent(
            {}, QuorvaneJourneyStage::Failed, request(firstRequestID, c.kind), Date {1.0}, journeyEventID(1));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.at(0).path, c.path);
    }
}

} // namespace
} // namespace quorvane
