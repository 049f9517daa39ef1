#pragma once

#include "app-shell/launch/app-services.h"
#include "app-shell/updates/disabled-mac-app-updater.h"

#include "telemetry/hub/quorvane-telemetry.h"
#include "web-api/client/quorvane-account-deletion-event-center.h"

#include "defaults/user-defaults.h"
#include "foundation/system-clock.h"

#include <chrono>
#include <memory>
#include <optional>

namespace quorvane {

/// The services one run of the application uses, made once: the telemetry hub, the account-deletion centre, the
/// keychain session coordinator over the desktop's secret service, the account session store, the update client
/// that never updates, the standard user defaults of the main thread and the runtime's store, both opened on first
/// use so that a preview never touches the store.
/// Must outlive the application its `services()` are handed to. Confined to the main thread.
class ProcessServices final {
public:
    ProcessServices();
    ~ProcessServices();
    ProcessServices(const ProcessServices &) = delete;
    ProcessServices &operator=(const ProcessServices &) = delete;

    [[nodiscard]] AppServices services();
    /// At quit, once the application has shut down: a keyring answer still on its way reaches the jobs that wait for
    /// it, which end cancelled, however the owner that started them went; waits at most `limit`.
    void finishKeychainTurns(std::chrono::milliseconds limit);

private:
    /// Throws `UserDefaultsError` when the standard defaults cannot be opened.
    [[nodiscard]] UserDefaults &standardDefaults();
    /// Throws `UserDefaultsError` when the standard defaults cannot be opened.
    [[nodiscard]] std::shared_ptr<FocusRuntimeStore> runtimeStore();
    [[nodiscard]] std::shared_ptr<QuorvaneCachedAccountSessionStore> accountSessionStore(
        const QuorvaneOrigin &apiOrigin, const AccountLaunchMode &mode, const ProcessEnvironment &environment);

    QuorvaneTelemetry m_telemetry;
    QuorvaneAccountDeletionEventCenter m_accountDeletionEvents;
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> m_keychainSessions;
    std::shared_ptr<QuorvaneCachedAccountSessionStore> m_accountSessionStore;
    DisabledMacAppUpdater m_disabledUpdater;
    SystemClock m_runtimeStoreClock;
    std::optional<UserDefaults> m_standardDefaults;
    std::optional<UserDefaults> m_runtimeStoreDefaults;
    std::shared_ptr<FocusRuntimeStore> m_runtimeStore;
};

} // namespace quorvane
