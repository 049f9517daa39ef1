#pragma once

#include "account/account-launch-mode.h"

#include "foundation/process-environment.h"

#include <QStringList>

namespace quorvane {

/// How the account services treat a launch with these arguments (executable path first) and environment. A scripted
/// scenario's launch stops the process here, as every reading of its scenario does. Scenarios, test hosts and
/// previews keep the session in memory; a preview's requests all fail without being sent, so that sample data never
/// goes out under the user's account.
[[nodiscard]] AccountLaunchMode decideAccountLaunchMode(
    const QStringList &arguments, const ProcessEnvironment &environment);

} // namespace quorvane
