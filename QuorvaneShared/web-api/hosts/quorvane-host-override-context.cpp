/*
 * Gathers what origin resolution reads from a launch; the variables are copied, but the defaults
 * are held by reference and must outlive the context.
 */
#include "quorvane-host-override-context.h"

#include "web-api/hosts/quorvane-bundle.h"

namespace quorvane {

QuorvaneHostOverrideContext QuorvaneHostOverrideContext::ofLaunch(
    const QStringList &arguments, const ProcessEnvironment &environment, UserDefaults &defaults)
{
    QProcessEnvironment variables;
    for (auto variable = environment.cbegin(); variable != environment.cend(); ++variable)
        variables.insert(variable.key(), variable.value());
    return {arguments, variables, QuorvaneBundle::main().bundleIdentifier, defaults};
}

} // namespace quorvane
