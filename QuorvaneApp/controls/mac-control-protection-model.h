#pragma once

#include "controls/mac-control-protection-checklist-item.h"

#include "foundation/date.h"

#include <QList>
#include <QUuid>

namespace quorvane {

/// The protection operations of the live controls that quitting consults. The focus runtime provides them.
class MacControlProtectionModel {
public:
    virtual ~MacControlProtectionModel() = default;

    /// Every control that is active at `date` with hardened quitting on, earliest created first (then by id text),
    /// each with its requirement at `date`. No side effects.
    [[nodiscard]] virtual QList<MacControlProtectionChecklistItem> quitProtectionChecklist(Date date) const = 0;

    /// Stores a one-hour protection grant from `date` on the control and returns it. Throws
    /// `MacControlProtectionError`: `ControlNotFound` for an unknown id, `ProtectionNotReady` when the control's
    /// requirement is not satisfied at `date`; nothing changes then.
    virtual Control authorizeProtection(const QUuid &controlId, Date date) = 0;
};

} // namespace quorvane
