#pragma once

#include <QString>

namespace quorvane {

class FocusRuntime;
class FocusRuntimeHost;
class FocusRuntimeBrowserEnforcement;
class FocusRuntimeBrowsers;
class FocusRuntimeControlList;
class FocusRuntimeDayActivity;
class FocusRuntimeUnlockState;
class FocusRuntimeUsage;

/// Which account's data the runtime shows: switching to a signed-in account's stored data, clearing it for a
/// signed-out user, and reloading after an account was deleted. Whatever was live is saved as its owner's before the
/// store switches owners. Created by the runtime, which it must not outlive; confined to the main thread.
class FocusRuntimeAccountActivation final {
public:
    FocusRuntimeAccountActivation(FocusRuntime &runtime, FocusRuntimeHost &host, FocusRuntimeControlList &controlList,
        FocusRuntimeUnlockState &unlockState, FocusRuntimeDayActivity &dayActivity, FocusRuntimeBrowsers &browsers,
        FocusRuntimeUsage &usage, FocusRuntimeBrowserEnforcement &browserEnforcement);
    FocusRuntimeAccountActivation(const FocusRuntimeAccountActivation &) = delete;
    FocusRuntimeAccountActivation &operator=(const FocusRuntimeAccountActivation &) = delete;

    /// Makes the account's stored data the live state; false when persistence needs recovery or the data cannot be
    /// loaded (the message is shown and the live state stays).
    bool activateAccountData(const QString &userID);
    /// Empties the live state for a signed-out user and stops the monitoring.
    void clearAccountScopedState();
    /// Removes a deleted account's data from the store and takes over the snapshot left behind when the account
    /// was live or the snapshot belongs to nobody. Leaves recovery mode; the caller has stopped the monitoring.
    void reloadAccountData(const QString &userID);

private:
    /// Forgets the live account and the telemetry sent for it.
    void resetActivityIdentity();

    FocusRuntime &m_runtime;
    FocusRuntimeHost &m_host;
    FocusRuntimeControlList &m_controlList;
    FocusRuntimeUnlockState &m_unlockState;
    FocusRuntimeDayActivity &m_dayActivity;
    FocusRuntimeBrowsers &m_browsers;
    FocusRuntimeUsage &m_usage;
    FocusRuntimeBrowserEnforcement &m_browserEnforcement;
};

} // namespace quorvane
