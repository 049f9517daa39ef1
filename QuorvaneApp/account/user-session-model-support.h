#pragma once

#include "account/account-launch-mode.h"
#include "account/keychain/quorvane-keychain-account-session-coordinator.h"
#include "account/service/quorvane-account-service.h"
#include "account/session/quorvane-cached-account-session-store.h"
#include "deleted-account-runtime.h"
#include "web-api/client/quorvane-account-deletion-event-center.h"
#include "web-api/hosts/quorvane-origin.h"

#include "foundation/process-environment.h"

#include <QStringList>
#include <QStringView>

#include <memory>

class QNetworkAccessManager;

namespace quorvane {

class UserDefaults;

/// The process's one network access manager for requests to the web (the account services, site icons, pictures,
/// the update feed): one pool of connections and one network thread serve them all. Made on the first call, it lives
/// as long as the application object. Main thread only.
[[nodiscard]] QNetworkAccessManager &sharedNetworkAccessManager();

/// Where a scripted scenario or the app shell keeps a challenge link opened before sign-in.
inline constexpr QStringView pendingControlChallengeDefaultsKey = u"quorvane.macos.pending-control-challenge.v1";

/// A session store for the process, over the store `makeDefaultAccountSessionStore` picks for the launch's `mode`,
/// `environment` and `apiOrigin`. The process keeps the one it made first and hands it to every account service.
/// Main thread only.
[[nodiscard]] std::shared_ptr<QuorvaneCachedAccountSessionStore> makeProcessAccountSessionStore(
    const QuorvaneOrigin &apiOrigin, std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> keychainSessions,
    const AccountLaunchMode &mode, const ProcessEnvironment &environment);

/// The account service the app's models hold: the API origin the app shell resolved for this launch, the shared
/// network access manager (or the transport of the launch's `mode`), the process's `sessionStore`, consent read
/// afresh from the standard defaults for every request, and no native token provider (sign-in goes through the
/// browser). Reports deleted accounts to `deletionEvents`. Main thread only.
[[nodiscard]] QuorvaneAccountService makeSharedAccountService(const QuorvaneOrigin &apiOrigin,
    QuorvaneAccountDeletionEventCenter deletionEvents, std::shared_ptr<QuorvaneCachedAccountSessionStore> sessionStore,
    const AccountLaunchMode &mode = {});

/// The store a launch keeps its session in: in memory when the launch's `mode` says so, so that scripted scenarios,
/// test hosts and previews never touch the user's keyring; else the keyring item of `apiOrigin` for the data folder
/// that `environment` names.
[[nodiscard]] std::shared_ptr<QuorvaneAccountSessionStore> makeDefaultAccountSessionStore(const AccountLaunchMode &mode,
    const ProcessEnvironment &environment, const QuorvaneOrigin &apiOrigin,
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> keychainSessions);

/// A service over its own empty in-memory session, for previews: it starts signed out and stays so. Its requests go
/// to `apiOrigin` through the transport of the launch's `mode`, if it has one.
[[nodiscard]] QuorvaneAccountService makePreviewAccountService(
    const QuorvaneOrigin &apiOrigin, const AccountLaunchMode &mode = {});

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
