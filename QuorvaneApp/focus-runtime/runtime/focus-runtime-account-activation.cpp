/*
 * Replaces the runtime's live controls, session, requests and day activity when the account behind
 * them changes. Signing in and signing out first save what is live under its owner, then let the
 * store switch, and only then overwrite the live state. Loaded data goes through
 * `publishAccountData`, inside an account activity that keeps it from being saved back; a reload
 * after a deletion stays outside one. Each path that replaces data ends by rebuilding the usage
 * summary, which reads the controls and day records just put in place.
 */
#include "focus-runtime-account-activation.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "focus-runtime/runtime/focus-runtime-account-activity-scope.h"
#include "focus-runtime/runtime/focus-runtime-session-carry-over.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

FocusRuntimeAccountActivation::FocusRuntimeAccountActivation(FocusRuntime &runtime, FocusRuntimeHost &host,
    FocusRuntimeControlList &controlList, FocusRuntimeUnlockState &unlockState, FocusRuntimeDayActivity &dayActivity,
    FocusRuntimeBrowsers &browsers, FocusRuntimeUsage &usage, FocusRuntimeBrowserEnforcement &browserEnforcement)
    : m_runtime(runtime)
    , m_host(host)
    , m_controlList(controlList)
    , m_unlockState(unlockState)
    , m_dayActivity(dayActivity)
    , m_browsers(browsers)
    , m_usage(usage)
    , m_browserEnforcement(browserEnforcement)
{
}

bool FocusRuntimeAccountActivation::activateAccountData(const QString &userID)
{
    assertMainThread();
    if (!loadAccountData(userID))
        return false;
    // The summary refresh during loading runs before the new user id is set, so this account's
    // reports have to be sent here.
    m_usage.publishTelemetryReports(m_host.now());
    m_runtime.resumeLaunchActivities();
    return true;
}

bool FocusRuntimeAccountActivation::loadAccountData(const QString &userIDText)
{
    assertMainThread();
    if (!m_runtime.persistenceState().isReady())
        return false;
    const QString userID = userIDText.trimmed();
    // What is live belongs to the account that was live; it is saved before the store switches owners.
    if (m_runtime.activeActivityUserID())
        m_runtime.persistSnapshotImmediately();
    FocusRuntimeAccountData data;
    try {
        data = m_host.writableStore().loadAccountData(userID);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "account_data_not_activated", {{"code", errorCode(error)}});
        // While this flag is raised no save is scheduled and no report is sent, so the failure
        // path lowers it just as `publishAccountData` does on success.
        m_host.setApplyingAccountActivity(false);
        m_host.setLastErrorMessage(errorMessage(error));
        return false;
    }
    // Without a session to restore, an empty one is published, which also removes the session of
    // the account that was live before.
    const std::optional<FocusAllowedSession> carriedSession
        = restorableActiveSession(m_host.writableStore().load(), userID, m_host.now(), m_runtime.calendar());

    m_host.clearControlReconciliation();
    publishAccountData(data, carriedSession);
    // Until here the id still names the previous account, if there was one, although the new data
    // is already live.
    m_host.setActiveActivityUserID(userID);
    logInfo(lcFocusRuntime(), "account_data_activated",
        {{"controls", m_controlList.controls().size()}, {"session_carried_over", carriedSession.has_value()}});
    return true;
}

void FocusRuntimeAccountActivation::loadStoredSnapshot()
{
    assertMainThread();
    const FocusRuntimeStoreLoadOutcome outcome = m_host.writableStore().load();
    if (!outcome.snapshot()) {
        logWarning(lcFocusRuntime(), "stored_snapshot_not_loaded");
        return;
    }
    publishAccountData(outcome.snapshot()->accountData(), std::nullopt);
    logInfo(lcFocusRuntime(), "stored_snapshot_loaded", {{"controls", m_controlList.controls().size()}});
}

// Controls and day activity must both be in place before the refresh, which pairs each control
// with its record for today. The inner block ends the scope before the flag is lowered.
void FocusRuntimeAccountActivation::publishAccountData(
    const FocusRuntimeAccountData &data, const std::optional<FocusAllowedSession> &session)
{
    {
        const FocusRuntime::AccountActivityScope scope(m_runtime);
        m_unlockState.setActiveSession(session);
        m_unlockState.setPendingUnlockRequests({});
        m_controlList.commit(data.controls, data.activeControlID, data.frictionPreference);
        m_dayActivity.setData(data.dayActivity);
        m_usage.refreshUsageSnapshot();
    }
    m_host.setApplyingAccountActivity(false);
}

void FocusRuntimeAccountActivation::clearAccountScopedState()
{
    assertMainThread();
    // The account's last changes are saved as its own before the store stops taking saves for it: a setting or a
    // control changed while signed out must never land in the signed-out account's data.
    if (m_runtime.activeActivityUserID())
        m_runtime.persistSnapshotImmediately();
    // A store that fails to release the account does not stop the sign-out: the live state is
    // emptied all the same.
    try {
        m_host.writableStore().releaseActiveAccount();
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "active_account_not_released", {{"code", errorCode(error)}});
    }
    m_host.clearControlReconciliation();
    {
        const FocusRuntime::AccountActivityScope scope(m_runtime);
        m_browserEnforcement.suspendMonitoringSignedOut();
        m_controlList.commit({}, std::nullopt, std::nullopt);
        m_dayActivity.setData({});
    }
    m_host.setApplyingAccountActivity(false);
    // The id goes before the refresh. With no user and no controls, the refresh sends no report
    // and leaves the emptied streak history alone.
    resetActivityIdentity();
    m_host.forgetResumedLaunchActivities();
    m_usage.refreshUsageSnapshot();
    logInfo(lcFocusRuntime(), "account_data_cleared");
}

void FocusRuntimeAccountActivation::reloadAccountData(const QString &userIDText)
{
    assertMainThread();
    // The deletion rewrote the stored data; whatever needed recovery before is gone with it.
    m_host.markPersistenceReady();
    const QString userID = userIDText.trimmed();
    // Taken before `resetActivityIdentity` clears the id. With no live account the comparison is
    // false.
    const bool wasLive = m_runtime.activeActivityUserID() == userID;
    const FocusRuntimeSnapshot snapshot = m_host.writableStore().purgeAccountData(userID);
    // Another account's snapshot stays on the device, but its data is not what is live here.
    if (snapshot.ownerUserID && !wasLive)
        return;

    // Not raised into an account activity: every changed value is saved as usual.
    m_controlList.commit(snapshot.controls, snapshot.activeControlID, snapshot.frictionPreference);
    m_unlockState.setActiveSession(std::nullopt);
    m_unlockState.setPendingUnlockRequests({});
    m_browsers.setMonitoringEnabled(snapshot.settings.isMonitoringEnabled);
    m_browsers.setIncludedBrowserIds(
        FocusRuntimeBrowsers::supportedIncludedBrowserIds(snapshot.settings.includedBrowserIDs));
    m_dayActivity.setData(snapshot.dayActivity);
    // Dropping the id before the refresh keeps the refresh from sending reports for the deleted
    // account.
    if (wasLive)
        resetActivityIdentity();
    m_host.setLastErrorMessage(std::nullopt);
    m_usage.refreshUsageSnapshot();
    logInfo(lcFocusRuntime(), "account_data_reloaded",
        {{"was_live", wasLive}, {"controls", m_controlList.controls().size()}});
}

// Id and remembered reports go together: if the same account signs in again, its reports are sent
// afresh even when unchanged.
void FocusRuntimeAccountActivation::resetActivityIdentity()
{
    assertMainThread();
    m_host.setActiveActivityUserID(std::nullopt);
    m_usage.forgetPublishedReports();
}

} // namespace quorvane
