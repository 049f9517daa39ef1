#pragma once

#include "foundation/json-forward.h"

#include <cstdint>

namespace quorvane {

/// Transitions between consecutive allowed sessions of one control, and those that came back soon.
struct QuorvaneBackToBackEvidence {
    std::int64_t transitionCount = 0;
    std::int64_t qualifyingTransitionCount = 0;

    friend bool operator==(const QuorvaneBackToBackEvidence &, const QuorvaneBackToBackEvidence &) = default;
};

void to_json(Json &json, const QuorvaneBackToBackEvidence &evidence);
void from_json(const Json &json, QuorvaneBackToBackEvidence &evidence);

} // namespace quorvane
