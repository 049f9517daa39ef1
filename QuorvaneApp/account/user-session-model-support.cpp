/*
 * Wires up the account services of a launch and cleans up after a deleted account. A launch mode
 * can replace the web transport, wrap it in a second one, and move the session into memory;
 * makeAPIClient and makeDefaultAccountSessionStore turn those choices into objects. Each service
 * shares one session store with its API client, so both work on the same session. The clean-up
 * quiets and reloads the runtime first, then removes stored keys one by one and collects the ones
 * that stay.
 */
#include "user-session-model-support.h"

#include "account/account-logging.h"
#include "account/keychain/quorvane-keychain-account-session-store.h"
#include "account/push-token-defaults.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "defaults/user-defaults.h"
#include "focus-runtime/recap/daily-recap-latest-presented-id-key.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "ledger/streak/quorvane-streak-sync-status-store.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"
#include "web-api/client/quorvane-service-ready-account-api-transport.h"
#include "web-api/client/quorvane-url-session-account-api-transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QString defaultDataHome(const ProcessEnvironment &environment)
{
    // An unset, empty or relative HOME falls back to Qt's idea of the home folder. HOME
    // "/home/robin" gives "/home/robin/.local/share".
    const QString home = environment.value(u"HOME"_s);
    return (QDir::isAbsolutePath(home) ? home : QDir::homePath()) + u"/.local/share"_s;
}

QuorvaneAccountAPIClient makeAPIClient(const QuorvaneOrigin &apiOrigin,
    std::shared_ptr<QuorvaneAccountSessionStore> sessionStore, const AccountLaunchMode &mode,
    QuorvaneAccountDeletionEventCenter deletionEvents = {})
{
    // The mode's transport wins. The shared network manager is touched only when there is none, so
    // a launch that brings its own transport makes no manager here.
    std::shared_ptr<QuorvaneAccountAPITransport> transport = mode.transport;
    if (!transport)
        transport = std::make_shared<QuorvaneURLSessionAccountAPITransport>(sharedNetworkAccessManager());
    // The wrapper goes around whichever transport was chosen, the mode's own included.
    if (mode.service)
        transport = std::make_shared<QuorvaneServiceReadyAccountAPITransport>(std::move(transport), mode.service);
    // Consent is passed as a function, not as a value read now.
    return QuorvaneAccountAPIClient(QUrl(apiOrigin.absoluteString()), std::move(transport), std::move(sessionStore),
        &QuorvaneAnalyticsSharing::isEnabledInStandardDefaults, nullptr, std::move(deletionEvents));
}

/// The XDG data directory the app's files go to, as the platform resolves it: "XDG_DATA_HOME" when it names an
/// absolute folder, else the default one.
QString dataHome(const ProcessEnvironment &environment)
{
    const QString named = environment.value(u"XDG_DATA_HOME"_s);
    return QDir::isAbsolutePath(named) ? named : defaultDataHome(environment);
}

/// Runs one removal of the clean-up; a refusal is logged and noted, and the clean-up goes on.
template <class Removal> void removeKey(const QString &key, DeletedAccountCleanup &cleanup, Removal removal)
{
    // Only a UserDefaultsError is held back; any other exception leaves handOverDeletedAccount,
    // and the later removals do not run.
    try {
        removal();
    } catch (const UserDefaultsError &error) {
        cleanup.keysNotRemoved.append(key);
        logWarning(lcAccount(), "deleted_account_key_not_removed", {{"key", key}, {"code", error.code()}});
    }
}

} // namespace

QNetworkAccessManager &sharedNetworkAccessManager()
{
    assertMainThread();
    // The QPointer turns null when the application object deletes its child, so a later
    // application object gets a fresh manager instead of a dangling one.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

std::shared_ptr<QuorvaneCachedAccountSessionStore> makeProcessAccountSessionStore(const QuorvaneOrigin &apiOrigin,
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> keychainSessions, const AccountLaunchMode &mode,
    const ProcessEnvironment &environment)
{
    assertMainThread();
    return std::make_shared<QuorvaneCachedAccountSessionStore>(
        makeDefaultAccountSessionStore(mode, environment, apiOrigin, std::move(keychainSessions)));
}

QuorvaneAccountService makeSharedAccountService(const QuorvaneOrigin &apiOrigin,
    QuorvaneAccountDeletionEventCenter deletionEvents, std::shared_ptr<QuorvaneCachedAccountSessionStore> sessionStore,
    const AccountLaunchMode &mode)
{
    assertMainThread();
    // sessionStore is copied into both arguments rather than moved, since their order of
    // evaluation is not fixed and a move could leave the other one null.
    return QuorvaneAccountService(makeAPIClient(apiOrigin, sessionStore, mode, std::move(deletionEvents)), sessionStore,
        std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
}

std::shared_ptr<QuorvaneAccountSessionStore> makeDefaultAccountSessionStore(const AccountLaunchMode &mode,
    const ProcessEnvironment &environment, const QuorvaneOrigin &apiOrigin,
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> keychainSessions)
{
    if (mode.keepsSessionInMemory)
        return std::make_shared<QuorvaneInMemoryAccountSessionStore>();
    // The name is worked out from the folder in use and the default one; with XDG_DATA_HOME unset
    // the two are equal.
    return std::make_shared<QuorvaneKeychainAccountSessionStore>(
        QuorvaneKeychainAccountSessionStore::serviceName(dataHome(environment), defaultDataHome(environment)),
        std::nullopt, apiOrigin, std::move(keychainSessions));
}

QuorvaneAccountService makePreviewAccountService(const QuorvaneOrigin &apiOrigin, const AccountLaunchMode &mode)
{
    assertMainThread();
    auto store = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
    return QuorvaneAccountService(makeAPIClient(apiOrigin, store, mode), store,
        std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
}

DeletedAccountCleanup handOverDeletedAccount(const QString &accountID, DeletedAccountRuntime &runtime,
    UserDefaults &runtimeStoreDefaults, UserDefaults &standardDefaults)
{
    assertMainThread();
    runtime.suspendMonitoringSignedOut();
    runtime.reloadAccountData(accountID);

    DeletedAccountCleanup cleanup;
    // Without a recap key there is nothing to remove, and nothing is noted as left over.
    if (const std::optional<QString> recapKey = dailyRecapLatestPresentedIDKey(accountID, runtimeStoreDefaults))
        removeKey(*recapKey, cleanup, [&] { runtimeStoreDefaults.remove(*recapKey); });
    // The key is only named for the report here; clearSync does the removal.
    removeKey(QuorvaneStreakSyncStatusStore::key(accountID), cleanup,
        [&] { QuorvaneStreakSyncStatusStore::clearSync(accountID, standardDefaults); });
    removeKey(pushTokenDefaultsKey.toString(), cleanup,
        [&] { pushTokenDefaults(standardDefaults).remove(pushTokenDefaultsKey.toString()); });
    removeKey(pendingControlChallengeDefaultsKey.toString(), cleanup,
        [&] { standardDefaults.remove(pendingControlChallengeDefaultsKey.toString()); });
    if (cleanup.isComplete())
        logInfo(lcAccount(), "deleted_account_handed_over");
    else
        logWarning(lcAccount(), "deleted_account_cleanup_incomplete", {{"remaining", cleanup.keysNotRemoved.size()}});
    return cleanup;
}

} // namespace quorvane
