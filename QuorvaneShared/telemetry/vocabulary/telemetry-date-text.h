#pragma once

#include "foundation/date.h"

#include <QString>

namespace quorvane {

/// ISO 8601 in UTC, cut to the whole second, with a "Z" (2025-03-04T05:06:07Z): the form of every date in person
/// properties.
[[nodiscard]] QString telemetryDateText(Date date);

} // namespace quorvane
