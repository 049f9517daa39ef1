/*
 * Combines three readings of the launch, scripted scenario, unit test host and preview, into one
 * account mode. Any of them keeps the session in memory, but only a preview sets the transport
 * here; other launches keep the mode's default.
 */
#include "app-shell/launch/account-launch-mode-decision.h"

#include "app-shell/launch/unit-test-host.h"
#include "previews/e2e-scenario.h"
#include "previews/preview-launch-arguments.h"
#include "previews/preview-refusing-api-transport.h"

namespace quorvane {

AccountLaunchMode decideAccountLaunchMode(const QStringList &arguments, const ProcessEnvironment &environment)
{
    const bool isScriptedScenario = E2EScenario::current(arguments).has_value();
    const bool isPreview = PreviewLaunchArguments::isPreviewLaunch(arguments);
    AccountLaunchMode mode;
    mode.isScriptedScenario = isScriptedScenario;
    mode.keepsSessionInMemory = isScriptedScenario || isUnitTestHost(environment) || isPreview;
    if (isPreview)
        mode.transport = std::make_shared<PreviewRefusingAPITransport>();
    return mode;
}

} // namespace quorvane
