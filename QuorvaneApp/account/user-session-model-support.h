#pragma once

#include "account/keychain/quorvane-keychain-account-session-coordinator.h"
#include "account/service/quorvane-account-deletion-event-center.h"
#include "account/service/quorvane-account-service.h"
#include "account/session/quorvane-cached-account-session-store.h"
#include "app-shell/launch/unit-test-host.h"
#include "deleted-account-runtime.h"
#include "web-api/hosts/quorvane-origin.h"

#include <QStringList>
#include <QStringView>

#include <memory>

namespace quorvane {

class UserDefaults;

/// Where a scripted scenario or the app shell keeps a challenge link opened before sign-in.
inline constexpr QStringView pendingControlChallengeDefaultsKey = u"quorvane.macos.pending-control-challenge.v1";

/// A session store for the process, over the store `makeDefaultAccountSessionStore` picks for this process's
/// arguments, environment and API origin (resolved with `standardDefaults`). The process keeps the one it made
/// first and hands it to every account service. Main thread only.
[[nodiscard]] std::shared_ptr<QuorvaneCachedAccountSessionStore> makeProcessAccountSessionStore(
    UserDefaults &standardDefaults, std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> keychainSessions);

/// The account service the app's models hold: the API origin in force, the shared network access manager, the
/// process's `sessionStore`, consent read afresh from the standard defaults for every request, and no native token
/// provider (sign-in goes through the browser). Reports deleted accounts to `deletionEvents`. Main thread only.
[[nodiscard]] QuorvaneAccountService makeSharedAccountService(UserDefaults &standardDefaults,
    QuorvaneAccountDeletionEventCenter deletionEvents, std::shared_ptr<QuorvaneCachedAccountSessionStore> sessionStore);

/// The store a launch keeps its session in: in memory for scripted scenarios and test hosts, so they never touch the
/// user's keyring; else the keyring item of `apiOrigin`.
[[nodiscard]] std::shared_ptr<QuorvaneAccountSessionStore> makeDefaultAccountSessionStore(const QStringList &arguments,
    const ProcessEnvironment &environment, const QuorvaneOrigin &apiOrigin,
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> keychainSessions);

/// A service over its own empty in-memory session, for previews: it starts signed out and stays so.
[[nodiscard]] QuorvaneAccountService makePreviewAccountService(UserDefaults &standardDefaults);

/// What the clean-up of a deleted account could not do.
struct DeletedAccountCleanup {
    /// The per-account keys that are still stored because their suite refused to remove them.
    QStringList keysNotRemoved;

    [[nodiscard]] bool isComplete() const { return keysNotRemoved.isEmpty(); }

    friend bool operator==(const DeletedAccountCleanup &, const DeletedAccountCleanup &) = default;
};

/// Leaves nothing of a just-deleted account behind: monitoring goes idle, the runtime reloads, and the account's
/// daily recap key (in `runtimeStoreDefaults`), streak sync time, stored push token and pending challenge (through
/// `standardDefaults`) are removed. Every removal is tried; those that fail are logged and reported. Main thread only.
DeletedAccountCleanup handOverDeletedAccount(const QString &accountID, DeletedAccountRuntime &runtime,
    UserDefaults &runtimeStoreDefaults, UserDefaults &standardDefaults);

} // namespace quorvane
