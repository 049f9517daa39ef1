/*
 * Applies one change to the controls by editing a full snapshot of the runtime's state and
 * committing it through callbacks that save it, copy it into the live members and refresh usage.
 * The outcome then sets or clears the flag that says controls need reconciling. Runs on the main
 * thread only.
 */
#include "focus-runtime.h"

#include "focus-runtime/runtime/focus-runtime-account-activity-scope.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

void FocusRuntime::applyControlMutation(QList<Control> controls, std::optional<QUuid> activeControlID,
    std::optional<QUuid> replacedControlID, std::optional<QuorvaneFrictionPreference> frictionPreference,
    Date committedAt)
{
    assertMainThread();
    ensureReadyForChange();
    // Uses the controls as they stand before the change, so it has to come before the commit; the
    // snapshot below is taken once the history is up to date.
    m_dayActivity.refreshStreakHistory(m_controlList.controls(), committedAt, m_calendar);

    FocusRuntimeSnapshot snapshot = makeSnapshot();
    snapshot.controls = std::move(controls);
    snapshot.activeControlID = activeControlID;
    // An empty preference means "leave it as it is", not "clear it".
    if (frictionPreference)
        snapshot.frictionPreference = std::move(frictionPreference);
    if (replacedControlID) {
        // A request made under the replaced control's old rules must not unlock anything under its new ones.
        snapshot.pendingUnlockRequests.removeIf([&](const FocusAllowedSessionRequest &request) {
            return request.sourceControlIDs.contains(*replacedControlID);
        });
    }
    cancelScheduledSnapshotPersistence();
    // The user's own change: what they removed may leave the backup too.
    m_store->acceptUserControls(snapshot.controls);

    // Filled only by the save callback, so it keeps its default values if that callback throws or
    // is not run.
    FocusRuntimeSaveReport report;
    const QuorvaneControlMutationOutcome outcome = m_controlMutations.commit(
        std::move(snapshot), committedAt,
        [this, &report](const FocusRuntimeSnapshot &saved) { report = m_store->save(saved); },
        [this](const FocusRuntimeSnapshot &saved) {
            const AccountActivityScope scope(*this);
            m_controlList.commit(saved.controls, saved.activeControlID, saved.frictionPreference);
            m_unlockState.setPendingUnlockRequests(saved.pendingUnlockRequests);
        },
        [this](const FocusRuntimeSnapshot &, Date) { m_usage.refreshUsageSnapshot(); });
    reportSaveShortfall(report);

    if (outcome.isApplied()) {
        setControlReconciliationRequired(false);
        return;
    }
    // The flag stays up until a later mutation is applied. A std::exception carried by the outcome
    // is logged and captured here, not passed on to the caller.
    setControlReconciliationRequired(true);
    try {
        std::rethrow_exception(outcome.error());
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "control_reconciliation_failed", {{"mutation", outcome.mutation().id.toString()}});
        m_telemetry.captureException(
            error, u"control_reconciliation_failed"_s, u"control_save"_s, QuorvaneTelemetrySurface::ControlDetails);
    }
}

} // namespace quorvane
