/*
 * Divides an allowance by a session length in floating point, so a part session counts as a
 * fraction.
 */
#include "quorvane-session-availability-calculator.h"

namespace quorvane {

double QuorvaneSessionAvailabilityCalculator::availableSessionCount(std::int64_t allowance, std::int64_t sessionLength)
{
    if (allowance <= 0 || sessionLength <= 0)
        return 0.0;
    return static_cast<double>(allowance) / static_cast<double>(sessionLength);
}

} // namespace quorvane
