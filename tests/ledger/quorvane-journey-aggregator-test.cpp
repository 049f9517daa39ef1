/*
 * Checks how journey events are condensed into counts, and how events and counts are coded as
 * JSON. The aggregator takes a list of events and one path, and counts the different journeys that
 * reached each of three stages on that path. The events come from a helper that varies only what
 * matters for the counts, and the expected totals from a second one.
 */
#include "ledger/evidence/quorvane-journey-aggregator.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;

namespace {

using Stage = QuorvaneJourneyStage;
using Path = QuorvaneJourneyPath;

// Fixed identifiers let the expected JSON be written out in full.
const QUuid journey1 = QUuid::fromString(u"00000000-0000-4000-8000-000000000001"_s);
const QUuid journey2 = QUuid::fromString(u"00000000-0000-4000-8000-000000000002"_s);
const QUuid journey3 = QUuid::fromString(u"00000000-0000-4000-8000-000000000003"_s);
// The letters in this one show that identifiers are written in upper case, where QUuid's own text
// form uses lower case.
const QUuid journeyControlX = QUuid::fromString(u"00000000-0000-4000-8000-0000000000AA"_s);
const QUuid journeyControlY = QUuid::fromString(u"00000000-0000-4000-8000-0000000000BB"_s);

// Each call gives the event a new random identifier, so events alike in all else are still
// separate ones. The moment is the same throughout, so no count can rest on the order in time.
QuorvaneJourneyEvent event(QUuid journey, Stage stage, Path path = Path::Friction, QUuid control = journeyControlX)
{
    return {.id = QUuid::createUuid(),
        .journeyID = journey,
        .controlID = control,
        .path = path,
        .stage = stage,
        .occurredAt = Date {1000}};
}

// The three numbers follow the order of the stages: requested, requirement completed, session
// started.
QuorvaneJourneyAggregate counts(Path path, std::int64_t requested, std::int64_t completed, std::int64_t started)
{
    return {.path = path,
        .requestedCount = requested,
        .requirementCompletedCount = completed,
        .allowedSessionStartedCount = started};
}

} // namespace

TEST(QuorvaneJourneyAggregator, countsDistinctJourneysPerStage)
{
    const QList<QuorvaneJourneyEvent> events {
        // A journey granted over two controls: two events per grant stage, one journey.
        event(journey1, Stage::Requested),
        event(journey1, Stage::RequirementCompleted, Path::Friction, journeyControlX),
        event(journey1, Stage::AllowedSessionStarted, Path::Friction, journeyControlX),
        event(journey1, Stage::RequirementCompleted, Path::Friction, journeyControlY),
        event(journey1, Stage::AllowedSessionStarted, Path::Friction, journeyControlY),
        // Requested, then cancelled: counts as requested only.
        event(journey2, Stage::Requested),
        event(journey2, Stage::Cancelled),
        // Its request event was lost: still counts in the later stages.
        event(journey3, Stage::RequirementCompleted),
        event(journey3, Stage::AllowedSessionStarted),
        event(journey3, Stage::Failed),
        event(journey3, Stage::Expired),
        // Over-limit journeys never count on the friction path.
        event(QUuid::createUuid(), Stage::Requested, Path::Breaker),
        event(QUuid::createUuid(), Stage::AllowedSessionStarted, Path::Breaker),
    };
    // Requested are journeys 1 and 2, completed and started are 1 and 3, hence 2 each. Counting
    // events instead would give 3 for the last two stages, as journey 1 covers two controls.
    // Cancelled, failed and expired events have no count and take nothing away.
    EXPECT_EQ(QuorvaneJourneyAggregator::aggregate(events, Path::Friction), counts(Path::Friction, 2, 2, 2));
    // The two breaker events belong to different journeys, one requested and one started, and
    // nothing ties a later stage to an earlier one.
    EXPECT_EQ(QuorvaneJourneyAggregator::aggregate(events, Path::Breaker), counts(Path::Breaker, 1, 0, 1));
    // Without events the result is still a full aggregate with its path set and zeros in it.
    EXPECT_EQ(QuorvaneJourneyAggregator::aggregate({}, Path::Breaker), counts(Path::Breaker, 0, 0, 0));
}

TEST(QuorvaneJourneyEvent, codesItsSixKeysAndRefusesUnknownStages)
{
    QuorvaneJourneyEvent original = event(journey1, Stage::RequirementCompleted, Path::Breaker);
    // Replaces the random identifier, without which the text below could not be predicted.
    original.id = journey2;
    const Json json = original;
    EXPECT_EQ(dumpJson(json),
        R"({"id":"00000000-0000-4000-8000-000000000002",)"
        R"("journeyID":"00000000-0000-4000-8000-000000000001",)"
        R"("controlID":"00000000-0000-4000-8000-0000000000AA","path":"breaker",)"
        R"("stage":"requirementCompleted","occurredAt":1000.0})");
    EXPECT_EQ(json.get<QuorvaneJourneyEvent>(), original);
    // The moment is a whole second, so the ISO form loses nothing and the event comes back equal.
    EXPECT_EQ(QuorvaneJourneyEvent::fromJson(original.toJson(DateEncoding::Iso8601), DateEncoding::Iso8601), original);

    for (const char *key : {"stage", "path"}) {
        SCOPED_TRACE(key);
        Json unknown = json;
        // The value is a string as required but names no known stage or path, so the error is
        // InvalidValue, and its key path points to the field.
        unknown[key] = "granted";
        try {
            (void)unknown.get<QuorvaneJourneyEvent>();
            ADD_FAILURE() << "decoded an unknown raw value";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.errorCase(), DecodingError::Case::InvalidValue);
            EXPECT_EQ(error.keyPath(), QString::fromLatin1(key));
        }
    }
    Json missing = json;
    missing.erase("occurredAt");
    EXPECT_THROW((void)missing.get<QuorvaneJourneyEvent>(), DecodingError);
}

TEST(QuorvaneJourneyAggregate, jsonRequiresAllFourKeys)
{
    const Json json = counts(Path::Friction, 3, 2, 1);
    EXPECT_EQ(dumpJson(json),
        R"({"path":"friction","requestedCount":3,"requirementCompletedCount":2,)"
        R"("allowedSessionStartedCount":1})");
    EXPECT_EQ(json.get<QuorvaneJourneyAggregate>(), counts(Path::Friction, 3, 2, 1));
    Json missing = json;
    // A missing count is an error and is not taken as zero.
    missing.erase("requestedCount");
    EXPECT_THROW((void)missing.get<QuorvaneJourneyAggregate>(), DecodingError);
}
