#include "telemetry-date-text.h"

#include "foundation/json-coding.h"

#include <cmath>

namespace quorvane {

QString telemetryDateText(Date date)
{
    // Cut, not rounded: 05:06:07.9 is still 05:06:07. The reference date falls on a whole second of Unix time.
    return formatIso8601(Date {std::floor(date.secondsSinceReference())});
}

} // namespace quorvane
