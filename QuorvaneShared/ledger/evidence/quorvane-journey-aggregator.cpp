/*
 * Folds one path's events into a bit mask per journey, then adds a journey to each count whose bit
 * its mask holds; since the bits are ORed, repeated or reordered events change nothing.
 */
#include "quorvane-journey-aggregator.h"

#include <QHash>

namespace quorvane {

namespace {

unsigned stageBit(QuorvaneJourneyStage stage)
{
    // The bit is the enumerator's position, so Requested gives 1, RequirementCompleted 2 and
    // AllowedSessionStarted 4; a mask of 5 counts in the first and third totals.
    return 1u << static_cast<unsigned>(stage);
}

} // namespace

QuorvaneJourneyAggregate QuorvaneJourneyAggregator::aggregate(
    const QList<QuorvaneJourneyEvent> &events, QuorvaneJourneyPath path)
{
    QHash<QUuid, unsigned> stagesByJourney;
    for (const auto &event : events) {
        if (event.path == path)
            stagesByJourney[event.journeyID] |= stageBit(event.stage);
    }
    QuorvaneJourneyAggregate aggregate {.path = path};
    for (const unsigned stages : std::as_const(stagesByJourney)) {
        if (stages & stageBit(QuorvaneJourneyStage::Requested))
            ++aggregate.requestedCount;
        if (stages & stageBit(QuorvaneJourneyStage::RequirementCompleted))
            ++aggregate.requirementCompletedCount;
        if (stages & stageBit(QuorvaneJourneyStage::AllowedSessionStarted))
            ++aggregate.allowedSessionStartedCount;
    }
    return aggregate;
}

} // namespace quorvane
