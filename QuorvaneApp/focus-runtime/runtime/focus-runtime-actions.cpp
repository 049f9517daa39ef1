#include "focus-runtime.h"

#include "focus-runtime/runtime/focus-runtime-account-activity-scope.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-clock.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView accountDataNotSavedText = u"Your account’s copy of your controls couldn’t be saved. Try again.";

} // namespace

void FocusRuntime::saveSnapshot(const FocusRuntimeSnapshot &snapshot)
{
    reportSaveShortfall(m_store->save(snapshot));
}

void FocusRuntime::reportSaveShortfall(const FocusRuntimeSaveReport &report)
{
    if (report.accountDataFailure)
        setLastErrorMessage(accountDataNotSavedText.toString());
}

void FocusRuntime::cancelScheduledSnapshotPersistence()
{
    if (m_snapshotPersistenceTask)
        m_snapshotPersistenceTask->cancel();
}

void FocusRuntime::scheduleSnapshotPersistence()
{
    assertMainThread();
    if (!m_persistenceState.isReady() || m_isApplyingAccountActivity)
        return;
    cancelScheduledSnapshotPersistence();
    // What is saved is the state at this change, not whatever the state is when the delay is over. The writing
    // grows with the history, so the main thread only hands the snapshot over; an outcome worth telling comes back
    // to it. The destructor waits for the writer, so no outcome is posted to a runtime that is gone.
    // The day records travel as pages: a list shared whole would make the next second of usage copy the history.
    FocusRuntimeSnapshot snapshot = makeSnapshot();
    snapshot.dayActivity.dayRecords = {};
    m_snapshotPersistenceTask = m_scheduler.runAfter(
        snapshotSaveDelay, [this, snapshot = std::move(snapshot), dayRecords = m_dayActivity.dayRecordPages()] {
            m_store->saveInBackground(snapshot, dayRecords, [this](const FocusRuntimeBackgroundSaveOutcome &outcome) {
                if (!outcome.failure && !outcome.report.accountDataFailure)
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, outcome] {
                        if (outcome.failure)
                            setLastErrorMessage(*outcome.failure);
                        else
                            reportSaveShortfall(outcome.report);
                    },
                    Qt::QueuedConnection);
            });
        });
}

void FocusRuntime::persistSnapshotImmediately()
{
    assertMainThread();
    if (!m_persistenceState.isReady())
        return;
    cancelScheduledSnapshotPersistence();
    m_dayActivity.markUsageHandedToSave(now());
    try {
        saveSnapshot(makeSnapshot());
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "snapshot_not_saved", {{"code", errorCode(error)}, {"immediate", true}});
        setLastErrorMessage(errorMessage(error));
    }
}

void FocusRuntime::scheduleClock()
{
    assertMainThread();
    m_clockTask.reset();
    ++m_clockGeneration;
    const std::optional<TimeInterval> interval
        = nextRuntimeClockInterval(m_unlockState.activeSession(), m_unlockState.pendingUnlockRequests(), now());
    if (!interval)
        return;
    m_clockTask = m_scheduler.runAfter(std::max(runtimeClockMargin, *interval), [this] { handleClockTick(); });
}

void FocusRuntime::handleClockTick()
{
    const quint64 generation = m_clockGeneration;
    setClockTick(m_clockTick + 1);
    m_unlockRequests.expireActiveSessionIfNeeded();
    m_unlockRequests.expireStalePendingRequests();
    // An expiry that changed the session or the requests has rescheduled the clock already.
    if (generation == m_clockGeneration)
        scheduleClock();
}

FocusRuntimeSnapshot FocusRuntime::makeSnapshot() const
{
    const QSet<QString> &includedBrowserIds = m_browsers.includedBrowserIds();
    QList<QString> includedBrowserIDs(includedBrowserIds.cbegin(), includedBrowserIds.cend());
    std::sort(includedBrowserIDs.begin(), includedBrowserIDs.end());
    return FocusRuntimeSnapshot {.controls = m_controlList.controls(),
        .activeControlID = m_controlList.activeControlID(),
        .settings = RuntimeSettings {.isMonitoringEnabled = m_browsers.isMonitoringEnabled(),
            .includedBrowserIDs = std::move(includedBrowserIDs)},
        .dayActivity = m_dayActivity.data(),
        .ownerUserID = std::nullopt,
        .activeSession = m_unlockState.activeSession(),
        .pendingUnlockRequests = m_unlockState.pendingUnlockRequests(),
        .frictionPreference = m_controlList.frictionPreference()};
}

} // namespace quorvane
