#include "focus-runtime-account-activation.h"

#include "focus-runtime.h"

#include "focus-runtime-account-activity-scope.h"
#include "focus-runtime-logging.h"
#include "focus-runtime-session-carry-over.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

FocusRuntimeAccountActivation::FocusRuntimeAccountActivation(FocusRuntime &runtime)
    : m_runtime(runtime)
{
}

bool FocusRuntimeAccountActivation::activateAccountData(const QString &userIDText)
{
    assertMainThread();
    if (!m_runtime.m_persistenceState.isReady())
        return false;
    const QString userID = userIDText.trimmed();
    // What is live belongs to the account that was live; it is saved before the store switches owners.
    if (m_runtime.m_activeActivityUserID)
        m_runtime.persistSnapshotImmediately();
    FocusRuntimeAccountData data;
    try {
        data = m_runtime.m_store->loadAccountData(userID);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "account_data_not_activated", {{"code", errorCode(error)}});
        m_runtime.m_isApplyingAccountActivity = false;
        m_runtime.setLastErrorMessage(errorMessage(error));
        return false;
    }
    const std::optional<FocusAllowedSession> carriedSession
        = restorableActiveSession(m_runtime.m_store->load(), userID, m_runtime.now(), m_runtime.m_calendar);

    m_runtime.m_controlMutations.clearPending();
    m_runtime.setControlReconciliationRequired(false);
    {
        const FocusRuntime::AccountActivityScope scope(m_runtime);
        m_runtime.setActiveSession(carriedSession);
        m_runtime.setPendingUnlockRequests({});
        m_runtime.setControls(data.controls);
        m_runtime.setActiveControlID(data.activeControlID);
        m_runtime.setDayRecords(data.dayRecords);
        m_runtime.setStreakHistory(data.streakHistory);
        m_runtime.setDailyScoreRecords(data.dailyScoreRecords);
        m_runtime.setJourneyEvents(data.journeyEvents);
        m_runtime.setAllowedSessionEvidence(data.allowedSessionEvidence);
        m_runtime.setDailyScoreObservationStartedDayKey(data.dailyScoreObservationStartedDayKey);
        m_runtime.setDailyScoreIneligibleDayKeys(data.dailyScoreIneligibleDayKeys);
        m_runtime.setFrictionPreference(data.frictionPreference);
        m_runtime.m_usage.refreshUsageSnapshot();
    }
    m_runtime.m_isApplyingAccountActivity = false;
    m_runtime.setActiveActivityUserID(userID);
    const Date moment = m_runtime.now();
    m_runtime.m_usage.publishTelemetryReports(moment);
    m_runtime.resumeLaunchActivities();
    logInfo(lcFocusRuntime(), "account_data_activated",
        {{"controls", m_runtime.m_controls.size()}, {"session_carried_over", carriedSession.has_value()}});
    return true;
}

void FocusRuntimeAccountActivation::clearAccountScopedState()
{
    assertMainThread();
    // The account's last changes are saved as its own before the store stops taking saves for it: a setting or a
    // control changed while signed out must never land in the signed-out account's data.
    if (m_runtime.m_activeActivityUserID)
        m_runtime.persistSnapshotImmediately();
    try {
        m_runtime.m_store->releaseActiveAccount();
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "active_account_not_released", {{"code", errorCode(error)}});
    }
    m_runtime.m_controlMutations.clearPending();
    m_runtime.setControlReconciliationRequired(false);
    {
        const FocusRuntime::AccountActivityScope scope(m_runtime);
        m_runtime.m_browserEnforcement.suspendMonitoringSignedOut();
        m_runtime.setControls({});
        m_runtime.setActiveControlID(std::nullopt);
        m_runtime.setDayRecords({});
        m_runtime.setStreakHistory(FocusStreakHistory::empty());
        m_runtime.setDailyScoreRecords({});
        m_runtime.setJourneyEvents({});
        m_runtime.setAllowedSessionEvidence({});
        m_runtime.setDailyScoreObservationStartedDayKey(std::nullopt);
        m_runtime.setDailyScoreIneligibleDayKeys({});
        m_runtime.setFrictionPreference(std::nullopt);
    }
    m_runtime.m_isApplyingAccountActivity = false;
    resetActivityIdentity();
    m_runtime.m_hasResumedLaunchActivities = false;
    m_runtime.m_usage.refreshUsageSnapshot();
    logInfo(lcFocusRuntime(), "account_data_cleared");
}

void FocusRuntimeAccountActivation::reloadAccountData(const QString &userIDText)
{
    assertMainThread();
    // The deletion rewrote the stored data; whatever needed recovery before is gone with it.
    m_runtime.setPersistenceState(FocusRuntimePersistenceState::ready());
    const QString userID = userIDText.trimmed();
    const bool wasLive = m_runtime.m_activeActivityUserID == userID;
    const FocusRuntimeSnapshot snapshot = m_runtime.m_store->purgeAccountData(userID);
    // Another account's snapshot stays on the device, but its data is not what is live here.
    if (snapshot.ownerUserID && !wasLive)
        return;

    // Not raised into an account activity: every changed value is saved as usual.
    m_runtime.setControls(snapshot.controls);
    m_runtime.setActiveControlID(snapshot.activeControlID);
    m_runtime.setActiveSession(std::nullopt);
    m_runtime.setPendingUnlockRequests({});
    m_runtime.setMonitoringEnabled(snapshot.settings.isMonitoringEnabled);
    m_runtime.setIncludedBrowserIds(m_runtime.supportedIncludedBrowserIds(snapshot.settings.includedBrowserIDs));
    m_runtime.setDayRecords(snapshot.dayRecords);
    m_runtime.setStreakHistory(snapshot.streakHistory);
    m_runtime.setDailyScoreRecords(snapshot.dailyScoreRecords);
    m_runtime.setJourneyEvents(snapshot.journeyEvents);
    m_runtime.setAllowedSessionEvidence(snapshot.allowedSessionEvidence);
    m_runtime.setDailyScoreObservationStartedDayKey(snapshot.dailyScoreObservationStartedDayKey);
    m_runtime.setDailyScoreIneligibleDayKeys(snapshot.dailyScoreIneligibleDayKeys);
    m_runtime.setFrictionPreference(snapshot.frictionPreference);
    if (wasLive)
        resetActivityIdentity();
    m_runtime.setLastErrorMessage(std::nullopt);
    m_runtime.m_usage.refreshUsageSnapshot();
    logInfo(
        lcFocusRuntime(), "account_data_reloaded", {{"was_live", wasLive}, {"controls", m_runtime.m_controls.size()}});
}

void FocusRuntimeAccountActivation::resetActivityIdentity()
{
    assertMainThread();
    m_runtime.setActiveActivityUserID(std::nullopt);
    m_runtime.m_usage.forgetPublishedReports();
}

} // namespace quorvane
