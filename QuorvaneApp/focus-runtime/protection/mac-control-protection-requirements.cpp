#include "focus-runtime/protection/mac-control-protection-requirements.h"

namespace quorvane::MacControlProtectionRequirements {

QuorvaneControlProtectionRequirement requirement(const Control &control, Date date)
{
    const QuorvaneControlProtectionRequirement evaluated = QuorvaneControlProtectionRequirement::evaluate(
        control.unlockMethod, control.unlockSettings, control.lastCommittedAt(), control.storedProtectionGrant, date);
    if (evaluated.kind() == QuorvaneControlProtectionRequirement::Kind::Unavailable
        && control.unlockMethod == QuorvaneOverrideMethod::MindfulPause) {
        // Mindful pause is no longer offered and nothing can pass it: without this, quitting, signing out and the
        // control's own editing would stay locked for as long as the control runs.
        return QuorvaneControlProtectionRequirement::evaluate(QuorvaneOverrideMethod::LongWait, control.unlockSettings,
            control.lastCommittedAt(), control.storedProtectionGrant, date);
    }
    return evaluated;
}

std::optional<QuorvaneControlProtectionRequirement> editRequirement(
    const Control &control, Date date, const Calendar &calendar)
{
    if (!control.hardcoreMode().hardenEditing || !control.isActive(date, calendar))
        return std::nullopt;
    return requirement(control, date);
}

} // namespace quorvane::MacControlProtectionRequirements
