#pragma once

#include "web-api/client/quorvane-account-api-transport.h"
#include "web-api/service/web-service-readiness.h"

#include <memory>

namespace quorvane {

/// What the app shell has decided about this launch that the account services follow. The default is an ordinary
/// launch: the session lives in the keyring and requests go over the network.
struct AccountLaunchMode {
    /// Scripted scenarios, test hosts and previews keep the session in memory and never touch the user's keyring.
    bool keepsSessionInMemory = false;
    /// A scripted scenario's launch uploads no acquisition data.
    bool isScriptedScenario = false;
    /// Carries every account request when set (a preview's refuses them all, unsent); else the network does.
    std::shared_ptr<QuorvaneAccountAPITransport> transport {};
    /// Brought up before every account request when set: the local web service the launch's origins name.
    std::shared_ptr<WebServiceReadiness> service {};
};

} // namespace quorvane
