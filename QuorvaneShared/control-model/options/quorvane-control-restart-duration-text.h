#pragma once

#include "control-model/quorvane-control-lifetime.h"
#include "control-model/quorvane-fixed-duration.h"

#include "foundation/calendar.h"

#include <QString>

#include <optional>

namespace quorvane {

// The wording of a restart, beside the restart's own rules.
namespace QuorvaneControlPolicy {

/// "for " and the length a restart gives: "for 4 hours", "for 7 days", "for Ongoing". A by-date goal counts the
/// whole days from its creation day to its end day in `calendar`, as the restart's end does.
[[nodiscard]] QString restartDurationText(QuorvaneControlLifetime lifetime, Date createdAt, std::optional<Date> endDate,
    qint64 fixedDurationCount, std::optional<QuorvaneFixedDuration::Unit> fixedDurationUnit, const Calendar &calendar);

} // namespace QuorvaneControlPolicy

} // namespace quorvane
