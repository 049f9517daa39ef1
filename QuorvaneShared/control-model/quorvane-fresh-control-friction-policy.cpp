/*
 * Picks the starting friction for a new control: the saved choice if it passes validation,
 * otherwise a fixed default.
 */
#include "quorvane-fresh-control-friction-policy.h"

#include "quorvane-control-friction-stack-settings.h"

namespace quorvane::QuorvaneFreshControlFrictionPolicy {

const QuorvaneFrictionPreference &defaultPreference()
{
    // Built once on the first call and then shared, so the returned reference stays valid until
    // the program's static objects are destroyed.
    static const QuorvaneFrictionPreference preference {
        .configurations = QuorvaneControlFrictionConfiguration::defaultConfigurations(),
        .stackCount = QuorvaneControlFrictionStackSettings::defaultStackCount};
    return preference;
}

QuorvaneFrictionPreference preference(
    const std::optional<QList<QuorvaneControlFrictionConfiguration>> &savedConfigurations, qint64 savedStackCount)
{
    if (savedConfigurations) {
        // The saved pool and count stand or fall together; one bad entry discards both, and
        // nothing is merged with the default.
        if (auto saved = QuorvaneFrictionPreference::validated(*savedConfigurations, savedStackCount))
            return *std::move(saved);
    }
    return defaultPreference();
}

} // namespace quorvane::QuorvaneFreshControlFrictionPolicy
