#pragma once

#include "control-model/quorvane-control-protection-requirement.h"
#include "control-model/record/control.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <optional>

namespace quorvane::MacControlProtectionRequirements {

/// What passing `control`'s protection asks at `date`.
[[nodiscard]] QuorvaneControlProtectionRequirement requirement(const Control &control, Date date);
/// The requirement for editing or deleting `control`; none when it does not protect its editing at `date` (not
/// active, or without hardened editing).
[[nodiscard]] std::optional<QuorvaneControlProtectionRequirement> editRequirement(
    const Control &control, Date date, const Calendar &calendar);

} // namespace quorvane::MacControlProtectionRequirements
