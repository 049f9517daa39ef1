#pragma once

#include "focus-runtime/unlock/focus-allowed-session.h"

#include <QString>

#include <optional>

namespace quorvane {

class FocusRuntime;
struct FocusRuntimeAccountData;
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

    /// Makes the account's stored data the live state, then reports the account's activity and starts the launch's
    /// browser work; false when persistence needs recovery or the data cannot be loaded (the message is shown and the
    /// live state stays).
    bool activateAccountData(const QString &userID);
    /// The loading half of `activateAccountData`: the account's stored data and the session that carries over become
    /// live, as already saved. No browser is asked, no monitoring starts and nothing is reported.
    bool loadAccountData(const QString &userID);
    /// Makes the stored snapshot's controls and day activity live as already saved, for no account and without a
    /// session or requests: what a launch on sample data shows. A snapshot that cannot be read leaves the live state.
    void loadStoredSnapshot();
    /// Empties the live state for a signed-out user and stops the monitoring.
    void clearAccountScopedState();
    /// Removes a deleted account's data from the store and takes over the snapshot left behind when the account
    /// was live or the snapshot belongs to nobody. Leaves recovery mode; the caller has stopped the monitoring.
    void reloadAccountData(const QString &userID);

private:
    /// Publishes the data and the session into the owners as an account activity, so that nothing is saved for it.
    void publishAccountData(const FocusRuntimeAccountData &data, const std::optional<FocusAllowedSession> &session);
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
