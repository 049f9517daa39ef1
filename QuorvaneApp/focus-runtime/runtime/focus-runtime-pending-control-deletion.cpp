/*
 * Deletes a control and keeps what is needed to bring it back. The undo record is filled in around
 * the deletion, and the object exists only if the deletion went through; restore() later hands the
 * record to control editing and turns errors into outcomes that tell the caller whether another
 * try can help.
 */
#include "focus-runtime-pending-control-deletion.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "foundation/json-coding.h"
#include "foundation/logging.h"

#include <algorithm>

namespace quorvane {

FocusRuntimePendingControlDeletion::FocusRuntimePendingControlDeletion(
    FocusRuntime &runtime, MacControlDeletionUndo undo)
    : m_runtime(&runtime)
    , m_undo(std::move(undo))
{
}

std::unique_ptr<FocusRuntimePendingControlDeletion> FocusRuntimePendingControlDeletion::deleteControl(
    FocusRuntime &runtime, const QUuid &id)
{
    const QList<Control> controls = runtime.controls();
    const auto found
        = std::find_if(controls.cbegin(), controls.cend(), [&](const Control &control) { return control.id == id; });
    if (found == controls.cend())
        return nullptr;
    // Taken before the deletion, while the control can still be copied and the active id still
    // shows whether it was the active one.
    MacControlDeletionUndo undo {
        .control = *found, .accountID = runtime.activeActivityUserID(), .wasActive = runtime.activeControlID() == id};
    if (!runtime.controlEditing().deleteControl(id))
        return nullptr;
    // Must be read after the deletion, which may have changed the active control.
    undo.activeControlIDAfterDeletion = runtime.activeControlID();
    return std::make_unique<FocusRuntimePendingControlDeletion>(runtime, std::move(undo));
}

MenuBarControlRestoreOutcome FocusRuntimePendingControlDeletion::restore(Date now)
{
    if (!m_runtime) {
        logWarning(lcFocusRuntime(), "control_restore_failed", {{"code", "runtime_gone"}});
        return MenuBarControlRestoreOutcome::FailedForGood;
    }
    // An undo error is final, while any other std::exception counts as transient. This object
    // keeps m_undo after a failure, so restore() can be called again.
    try {
        m_runtime->controlEditing().undoControlDeletion(m_undo, now);
    } catch (const MacControlDeletionUndoError &error) {
        logWarning(lcFocusRuntime(), "control_restore_failed", {{"code", error.code()}});
        return MenuBarControlRestoreOutcome::FailedForGood;
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "control_restore_failed", {{"code", errorCode(error)}});
        return MenuBarControlRestoreOutcome::FailedTransiently;
    }
    logInfo(lcFocusRuntime(), "control_restored", {{"control", uuidString(m_undo.control.id)}});
    return MenuBarControlRestoreOutcome::Restored;
}

} // namespace quorvane
