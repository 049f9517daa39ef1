#pragma once

#include "focus-runtime/protection/mac-control-protection-checklist-item.h"

#include "foundation/date.h"

#include <QList>
#include <QUuid>

namespace quorvane {

/// The protection operations of the live controls that quitting consults. The focus runtime provides them.
class MacControlProtectionModel {
public:
    virtual ~MacControlProtectionModel() = default;

    /// Every control that is active at `date` with hardened quitting on, earliest created first (then by id text),
    /// each with its requirement at `date`. A control authorised during an open walk counts as authorised until
    /// the walk ends. No side effects.
    [[nodiscard]] virtual QList<MacControlProtectionChecklistItem> quitProtectionChecklist(Date date) const = 0;

    /// Stores a one-hour protection grant from `date` on the control and returns it. Throws
    /// `MacControlProtectionError`: `ControlNotFound` for an unknown id, `ProtectionNotReady` when the control's
    /// requirement is not satisfied at `date`; nothing changes then.
    virtual Control authorizeProtection(const QUuid &controlId, Date date) = 0;

    /// Opens a walk over the checklist: the grants won until `endProtectionWalk` keep counting, so that a walk
    /// whose waits add up to more than a grant's hour can still reach its end. A model without walks holds
    /// nothing.
    [[nodiscard]] virtual QUuid beginProtectionWalk() { return QUuid::createUuid(); }
    /// Called once the walk's action has run, or when the walk is abandoned.
    virtual void endProtectionWalk(const QUuid &walkId) { Q_UNUSED(walkId); }
};

} // namespace quorvane
