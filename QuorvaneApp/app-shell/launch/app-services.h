#pragma once

#include "foundation/process-environment.h"

#include <functional>
#include <memory>

namespace quorvane {

struct AccountLaunchMode;
class FocusRuntimeStore;
class MacAppUpdating;
class QuorvaneAccountDeletionEventCenter;
class QuorvaneCachedAccountSessionStore;
class QuorvaneKeychainAccountSessionCoordinator;
class QuorvaneOrigin;
class QuorvaneTelemetry;
class RunningApplications;
class UserDefaults;

/// The process's services, made once by `main` and handed down to everything that uses them; each outlives the
/// application.
struct AppServices {
    std::reference_wrapper<QuorvaneTelemetry> telemetry;
    /// Where the web API client reports an account the server deleted, and the session model hears it.
    std::reference_wrapper<QuorvaneAccountDeletionEventCenter> accountDeletionEvents;
    /// Every keyring operation on account sessions takes its turn here.
    std::shared_ptr<QuorvaneKeychainAccountSessionCoordinator> keychainSessions;
    /// The one session store every account service shares, made on the first call for the API origin, launch mode
    /// and environment passed then; later calls answer the same store.
    std::function<std::shared_ptr<QuorvaneCachedAccountSessionStore>(
        const QuorvaneOrigin &apiOrigin, const AccountLaunchMode &mode, const ProcessEnvironment &environment)>
        accountSessionStore;
    /// The standard user defaults on the main thread, opened on the first call that succeeds and kept for the
    /// process: the launch's check for a damaged file and the delegate share one opening (the runtime's store keeps
    /// its own, for its writer thread). Throws `UserDefaultsError` when the defaults cannot be opened.
    std::function<UserDefaults &()> standardDefaults;
    /// The runtime's store over the standard user defaults and the cloud documents container, opened on the first
    /// call: a preview never opens it. Throws `UserDefaultsError` when the defaults cannot be opened.
    std::function<std::shared_ptr<FocusRuntimeStore>()> runtimeStore;
    /// The update client of builds and launches that must not update themselves.
    std::reference_wrapper<MacAppUpdating> disabledUpdater;
    /// Narrows the machine's processes that the browser handling sees; unset in the app, which enforces on every
    /// browser its user runs. A test that starts the whole app sets it so that the app acts only on its browsers.
    std::function<std::shared_ptr<const RunningApplications>(std::shared_ptr<const RunningApplications> machine)>
        runningApplicationsScope {};
};

} // namespace quorvane
