#pragma once

#include "foundation/date.h"

namespace quorvane {

/// How an attempt to put a deleted control back ended.
enum class MenuBarControlRestoreOutcome {
    Restored,
    /// A later attempt may work: the data was not ready or could not be saved.
    FailedTransiently,
    /// No attempt can work: the control is back already, or its account's data is no longer the live one.
    FailedForGood,
};

/// A control that was just deleted, with what it takes to put it back. The deletion makes it just before it asks
/// for its toast with Undo; the toast's presenter holds it while that Undo is offered.
class MenuBarPendingControlDeletion {
public:
    virtual ~MenuBarPendingControlDeletion() = default;

    /// Puts the control back as of `now`. Never throws: every failure is one of the outcomes.
    [[nodiscard]] virtual MenuBarControlRestoreOutcome restore(Date now) = 0;
};

} // namespace quorvane
