/*
 * Declares the value that pairs a control's used seconds with its allowance for a day, with
 * field-by-field equality and JSON conversion.
 */
#pragma once

#include "foundation/json-forward.h"

#include <QUuid>

#include <cstdint>

namespace quorvane {

/// One control's use of its allowance on one day.
struct QuorvaneControlUsageContribution {
    QUuid controlID;
    // Both durations are whole seconds, so they can be compared directly.
    std::int64_t usedSeconds = 0;
    std::int64_t allowanceSeconds = 0;
    bool isScheduledOnDay = false;

    friend bool operator==(const QuorvaneControlUsageContribution &, const QuorvaneControlUsageContribution &)
        = default;
};

void to_json(Json &json, const QuorvaneControlUsageContribution &contribution);
void from_json(const Json &json, QuorvaneControlUsageContribution &contribution);

} // namespace quorvane
