#pragma once

#include "control-model/draft/control-draft.h"
#include "control-model/record/control.h"
#include "control-model/record/website-target.h"
#include "focus-runtime/runtime/control-list/mac-control-deletion-undo.h"
#include "focus-runtime/runtime/host/focus-runtime-host.h"

#include "foundation/date.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace quorvane {

class FocusRuntimeControlList;

/// The user's edits of the control list: a control saved from the composer, a completed timed goal restarted, sites
/// added to a control, a control deleted and put back. Each goes through the runtime's one path of control-list
/// changes, saved first and published after. Created by the runtime, which it must not outlive; confined to the main
/// thread.
class FocusRuntimeControlEditing final {
public:
    FocusRuntimeControlEditing(FocusRuntimeHost &host, const FocusRuntimeControlList &controlList);
    FocusRuntimeControlEditing(const FocusRuntimeControlEditing &) = delete;
    FocusRuntimeControlEditing &operator=(const FocusRuntimeControlEditing &) = delete;

    /// Stores a new control, or the edit of `editing`, as the active control. Throws the draft's
    /// `ControlValidationError`, missingStoredControl for an edit of a control that no longer exists,
    /// `MacControlProtectionError` for an edit of a hardened control that was not authorized,
    /// `FocusRuntimePersistenceError` or the store's error; nothing changes then.
    Control saveControl(const ControlDraft &draft, const std::optional<Control> &editing);
    /// Gives a completed timed control a fresh end from `now`.
    Control restartTimedGoal(const QUuid &controlID, Date now);
    /// Appends to the control's sites those of `sites` it does not have yet, in order, each domain once; nothing
    /// else of the control changes, so a protected control can only become stricter this way and needs no
    /// protection step. Stores only when something was added. Throws recoveryRequired, missingStoredControl,
    /// `MacQuickAddError` for an invalid site or the product's own website, or the store's error; nothing changes
    /// then.
    Control quickAddWebsiteControl(const QUuid &controlID, const QList<WebsiteTarget> &sites);
    /// True when a control was removed and the change saved; a failure shows its message.
    bool deleteControl(const QUuid &id);
    /// Puts a deleted control back. Throws recoveryRequired, `MacControlDeletionUndoError` or the store's error.
    void undoControlDeletion(const MacControlDeletionUndo &undo, Date date);

private:
    FocusRuntimeHost &m_host;
    const FocusRuntimeControlList &m_controlList;
};

} // namespace quorvane
