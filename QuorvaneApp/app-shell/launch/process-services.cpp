#include "app-shell/launch/process-services.h"

#include "app-shell/app-shell-logging.h"

#include "focus-runtime/runtime/store/focus-runtime-store.h"

#include "account/keychain/quorvane-keychain-account-session-coordinator.h"
#include "account/session/quorvane-cached-account-session-store.h"
#include "account/user-session-model-support.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"

#include "foundation/logging.h"
#include "keychain/secret-service-keychain.h"

#include <QCoreApplication>

namespace quorvane {

ProcessServices::ProcessServices()
    : m_telemetry(&QuorvaneAnalyticsSharing::isEnabledInStandardDefaults)
    , m_keychainSessions(
          std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(std::make_shared<SecretServiceKeychain>()))
{
}

ProcessServices::~ProcessServices() = default;

AppServices ProcessServices::services()
{
    return AppServices {.telemetry = m_telemetry,
        .accountDeletionEvents = m_accountDeletionEvents,
        .keychainSessions = m_keychainSessions,
        .accountSessionStore
        = [this](const QuorvaneOrigin &apiOrigin, const AccountLaunchMode &mode,
              const ProcessEnvironment &environment) { return accountSessionStore(apiOrigin, mode, environment); },
        .standardDefaults = [this]() -> UserDefaults & { return standardDefaults(); },
        .runtimeStore = [this] { return runtimeStore(); },
        .disabledUpdater = m_disabledUpdater};
}

void ProcessServices::finishKeychainTurns(std::chrono::milliseconds limit)
{
    if (!m_keychainSessions->isBusy())
        return;
    if (!m_keychainSessions->finishTurns(limit))
        logWarning(lcAppShell(), "keychain_turns_unfinished_at_exit", {{"limit_ms", qint64(limit.count())}});
    // What the answers resumed ends on later turns of the event loop (a reply aborted, a wait cancelled).
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

UserDefaults &ProcessServices::standardDefaults()
{
    // Each opening checks the whole file and prepares its statements anew: the launch's check for damage is the
    // opening the main thread goes on with.
    if (!m_standardDefaults)
        m_standardDefaults.emplace(UserDefaults::openStandard());
    return *m_standardDefaults;
}

std::shared_ptr<FocusRuntimeStore> ProcessServices::runtimeStore()
{
    if (!m_runtimeStore) {
        // An opening of its own: its writer thread saves through it, and a read on the main thread must not wait
        // for a save to end.
        m_runtimeStoreDefaults.emplace(UserDefaults::openStandard());
        m_runtimeStore = std::make_shared<FocusRuntimeStore>(
            *m_runtimeStoreDefaults, QuorvaneBackupFileStore::cloudDocuments(), m_runtimeStoreClock);
    }
    return m_runtimeStore;
}

std::shared_ptr<QuorvaneCachedAccountSessionStore> ProcessServices::accountSessionStore(
    const QuorvaneOrigin &apiOrigin, const AccountLaunchMode &mode, const ProcessEnvironment &environment)
{
    if (!m_accountSessionStore)
        m_accountSessionStore = makeProcessAccountSessionStore(apiOrigin, m_keychainSessions, mode, environment);
    return m_accountSessionStore;
}

} // namespace quorvane
