#include "focus-runtime.h"

#include "focus-runtime-account-activity-scope.h"
#include "focus-runtime-logging.h"
#include "focus-runtime-session-carry-over.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

bool FocusRuntime::activateAccountData(const QString &userIDText)
{
    assertMainThread();
    if (!m_persistenceState.isReady())
        return false;
    const QString userID = userIDText.trimmed();
    // What is live belongs to the account that was live; it is saved before the store switches owners.
    if (m_activeActivityUserID)
        persistSnapshotImmediately();
    FocusRuntimeAccountData data;
    try {
        data = m_store->loadAccountData(userID);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "account_data_not_activated", {{"code", errorCode(error)}});
        m_isApplyingAccountActivity = false;
        setLastErrorMessage(errorMessage(error));
        return false;
    }
    const std::optional<FocusAllowedSession> carriedSession
        = restorableActiveSession(m_store->load(), userID, now(), m_calendar);

    m_controlMutations.clearPending();
    setControlReconciliationRequired(false);
    {
        const AccountActivityScope scope(*this);
        setActiveSession(carriedSession);
        setPendingUnlockRequests({});
        setControls(data.controls);
        setActiveControlID(data.activeControlID);
        setDayRecords(data.dayRecords);
        setStreakHistory(data.streakHistory);
        setDailyScoreRecords(data.dailyScoreRecords);
        setJourneyEvents(data.journeyEvents);
        setAllowedSessionEvidence(data.allowedSessionEvidence);
        setDailyScoreObservationStartedDayKey(data.dailyScoreObservationStartedDayKey);
        setDailyScoreIneligibleDayKeys(data.dailyScoreIneligibleDayKeys);
        setFrictionPreference(data.frictionPreference);
        refreshUsageSnapshot();
    }
    m_isApplyingAccountActivity = false;
    setActiveActivityUserID(userID);
    const Date moment = now();
    publishTelemetryControlReport(moment);
    publishTelemetryPlatformMetrics(moment);
    resumeLaunchActivities();
    logInfo(lcFocusRuntime(), "account_data_activated",
        {{"controls", m_controls.size()}, {"session_carried_over", carriedSession.has_value()}});
    return true;
}

void FocusRuntime::clearAccountScopedState()
{
    assertMainThread();
    // The account's last changes are saved as its own before the store stops taking saves for it: a setting or a
    // control changed while signed out must never land in the signed-out account's data.
    if (m_activeActivityUserID)
        persistSnapshotImmediately();
    try {
        m_store->releaseActiveAccount();
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "active_account_not_released", {{"code", errorCode(error)}});
    }
    m_controlMutations.clearPending();
    setControlReconciliationRequired(false);
    {
        const AccountActivityScope scope(*this);
        suspendMonitoringSignedOut();
        setControls({});
        setActiveControlID(std::nullopt);
        setDayRecords({});
        setStreakHistory(FocusStreakHistory::empty());
        setDailyScoreRecords({});
        setJourneyEvents({});
        setAllowedSessionEvidence({});
        setDailyScoreObservationStartedDayKey(std::nullopt);
        setDailyScoreIneligibleDayKeys({});
        setFrictionPreference(std::nullopt);
    }
    m_isApplyingAccountActivity = false;
    resetActivityIdentity();
    m_hasResumedLaunchActivities = false;
    refreshUsageSnapshot();
    logInfo(lcFocusRuntime(), "account_data_cleared");
}

void FocusRuntime::reloadAccountData(const QString &userIDText)
{
    assertMainThread();
    // The deletion rewrote the stored data; whatever needed recovery before is gone with it.
    setPersistenceState(FocusRuntimePersistenceState::ready());
    const QString userID = userIDText.trimmed();
    const bool wasLive = m_activeActivityUserID == userID;
    const FocusRuntimeSnapshot snapshot = m_store->purgeAccountData(userID);
    // Another account's snapshot stays on the device, but its data is not what is live here.
    if (snapshot.ownerUserID && !wasLive)
        return;

    // Not raised into an account activity: every changed value is saved as usual.
    setControls(snapshot.controls);
    setActiveControlID(snapshot.activeControlID);
    setActiveSession(std::nullopt);
    setPendingUnlockRequests({});
    setMonitoringEnabled(snapshot.settings.isMonitoringEnabled);
    setIncludedBrowserIds(supportedIncludedBrowserIds(snapshot.settings.includedBrowserIDs));
    setDayRecords(snapshot.dayRecords);
    setStreakHistory(snapshot.streakHistory);
    setDailyScoreRecords(snapshot.dailyScoreRecords);
    setJourneyEvents(snapshot.journeyEvents);
    setAllowedSessionEvidence(snapshot.allowedSessionEvidence);
    setDailyScoreObservationStartedDayKey(snapshot.dailyScoreObservationStartedDayKey);
    setDailyScoreIneligibleDayKeys(snapshot.dailyScoreIneligibleDayKeys);
    setFrictionPreference(snapshot.frictionPreference);
    if (wasLive)
        resetActivityIdentity();
    m_lastObservedBrowserURL.reset();
    m_lastRuntimePlan.reset();
    m_lastBlockedMatch.reset();
    setLastErrorMessage(std::nullopt);
    refreshUsageSnapshot();
    logInfo(lcFocusRuntime(), "account_data_reloaded", {{"was_live", wasLive}, {"controls", m_controls.size()}});
}

} // namespace quorvane
