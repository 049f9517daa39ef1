#pragma once

#include "quorvane-fixed-duration.h"

namespace quorvane {

/// The one test of whether a control is in force at a moment, and its end. Its inputs are the control's lifetime
/// fields; the schedule's days and hours are not part of it. A control is in force from its creation up to but
/// not including its end.
namespace QuorvaneControlLifetimePolicy {

/// None only for fromNowOn. Missing or invalid data resolves to an end no later than it can justify: a custom
/// duration out of its unit's range ends at the creation, a stored end wins over a computed one, and a by-date
/// (next30Days) end moves to the start of the following day.
[[nodiscard]] std::optional<Date> endDate(QuorvaneControlLifetime lifetime, std::optional<Date> storedEndDate,
    Date createdAt, const std::optional<QuorvaneFixedDuration> &fixedDuration, const Calendar &calendar);

/// From the creation moment (included) to the end (excluded); always from the creation on for fromNowOn.
[[nodiscard]] bool isActive(Date date, QuorvaneControlLifetime lifetime, std::optional<Date> storedEndDate,
    Date createdAt, const std::optional<QuorvaneFixedDuration> &fixedDuration, const Calendar &calendar);

} // namespace QuorvaneControlLifetimePolicy

} // namespace quorvane
