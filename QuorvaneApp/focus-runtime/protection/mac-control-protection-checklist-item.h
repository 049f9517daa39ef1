#pragma once

#include "control-model/record/control.h"

#include "control-model/quorvane-control-protection-requirement.h"

namespace quorvane {

/// One control with hardened quitting, and what leaving it requires at the moment the checklist was taken.
struct MacControlProtectionChecklistItem {
    Control control;
    QuorvaneControlProtectionRequirement requirement;

    [[nodiscard]] const QUuid &id() const { return control.id; }

    friend bool operator==(const MacControlProtectionChecklistItem &, const MacControlProtectionChecklistItem &)
        = default;
};

} // namespace quorvane
