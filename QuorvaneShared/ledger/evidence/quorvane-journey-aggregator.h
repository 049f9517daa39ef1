#pragma once

#include "quorvane-journey-aggregate.h"
#include "quorvane-journey-event.h"

#include <QList>

namespace quorvane {

class QuorvaneJourneyAggregator final {
public:
    QuorvaneJourneyAggregator() = delete;

    /// Counts journeys, not events: a journey counts once in each stage it reached, even when an earlier stage's
    /// event is missing. Cancelled, failed and expired count nowhere. The caller selects the day and controls.
    [[nodiscard]] static QuorvaneJourneyAggregate aggregate(
        const QList<QuorvaneJourneyEvent> &events, QuorvaneJourneyPath path);
};

} // namespace quorvane
