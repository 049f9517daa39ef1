#pragma once

#include "focus-runtime/runtime/control-list/mac-control-deletion-undo.h"
#include "focus-runtime/runtime/focus-runtime.h"

#include "control-model/menu-bar-pending-control-deletion.h"

#include <QPointer>
#include <QUuid>

#include <memory>

namespace quorvane {

/// A control that the focus runtime has just deleted, put back through the runtime's own undo.
class FocusRuntimePendingControlDeletion final : public MenuBarPendingControlDeletion {
public:
    FocusRuntimePendingControlDeletion(FocusRuntime &runtime, MacControlDeletionUndo undo);

    /// Deletes the control with `id` and keeps what undoes it: the control as it was, the account whose data was
    /// live, whether it was the active control and which control is active after the deletion. None when the
    /// runtime deleted nothing (no such control, data not ready, save failed).
    [[nodiscard]] static std::unique_ptr<FocusRuntimePendingControlDeletion> deleteControl(
        FocusRuntime &runtime, const QUuid &id);

    [[nodiscard]] const MacControlDeletionUndo &undo() const { return m_undo; }
    /// For good when the control is back already or another account's data is live (or the runtime is gone);
    /// for now when the data is not ready or the save failed.
    [[nodiscard]] MenuBarControlRestoreOutcome restore(Date now) override;

private:
    QPointer<FocusRuntime> m_runtime;
    MacControlDeletionUndo m_undo;
};

} // namespace quorvane
