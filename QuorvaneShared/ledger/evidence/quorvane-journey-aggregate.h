#pragma once

#include "quorvane-journey-path.h"

#include "foundation/json-forward.h"

#include <cstdint>

namespace quorvane {

/// How many distinct unlock journeys of one path reached each stage.
struct QuorvaneJourneyAggregate {
    QuorvaneJourneyPath path = QuorvaneJourneyPath::Friction;
    std::int64_t requestedCount = 0;
    std::int64_t requirementCompletedCount = 0;
    std::int64_t allowedSessionStartedCount = 0;

    friend bool operator==(const QuorvaneJourneyAggregate &, const QuorvaneJourneyAggregate &) = default;
};

void to_json(Json &json, const QuorvaneJourneyAggregate &aggregate);
void from_json(const Json &json, QuorvaneJourneyAggregate &aggregate);

} // namespace quorvane
