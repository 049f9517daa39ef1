#include "app-shell/launch/process-services.h"

#include "focus-runtime/runtime/store/focus-runtime-store.h"

#include "account/keychain/quorvane-keychain-account-session-coordinator.h"
#include "account/session/quorvane-cached-account-session-store.h"
#include "account/user-session-model-support.h"
#include "ledger/backup/quorvane-backup-file-store.h"
#include "telemetry/hub/quorvane-analytics-sharing.h"

#include "keychain/secret-service-keychain.h"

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
        .runtimeStore = [this] { return runtimeStore(); },
        .disabledUpdater = m_disabledUpdater};
}

std::shared_ptr<FocusRuntimeStore> ProcessServices::runtimeStore()
{
    if (!m_runtimeStore) {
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
