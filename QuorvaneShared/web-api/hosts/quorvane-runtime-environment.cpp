/*
 * Classifies an API origin by comparing it with the production and staging origins, then maps the
 * class to optional label texts. The context-based function resolves the origin first and passes
 * it to the same comparison, so both routes agree.
 */
#include "quorvane-runtime-environment.h"

#include "web-api/hosts/quorvane-hosts.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneRuntimeEnvironment runtimeEnvironmentFromAPIOrigin(const QuorvaneOrigin &apiOrigin)
{
    // The whole origin must match, so the production host on a non-default port does not count as
    // production.
    if (apiOrigin == QuorvaneHosts::productionAPIOrigin())
        return QuorvaneRuntimeEnvironment::Production;
    if (apiOrigin == QuorvaneHosts::stagingAPIOrigin())
        return QuorvaneRuntimeEnvironment::Staging;
    return QuorvaneRuntimeEnvironment::Develop;
}

std::optional<QString> titlePrefix(QuorvaneRuntimeEnvironment environment)
{
    switch (environment) {
    case QuorvaneRuntimeEnvironment::Production:
        return std::nullopt;
    case QuorvaneRuntimeEnvironment::Staging:
        return u"[STAGING]"_s;
    case QuorvaneRuntimeEnvironment::Develop:
        return u"[DEVELOP]"_s;
    }
    // Only a value outside the enum gets here, and it is left unlabelled like production.
    return std::nullopt;
}

std::optional<QString> marker(QuorvaneRuntimeEnvironment environment)
{
    switch (environment) {
    case QuorvaneRuntimeEnvironment::Production:
        return std::nullopt;
    case QuorvaneRuntimeEnvironment::Staging:
        return u"S"_s;
    case QuorvaneRuntimeEnvironment::Develop:
        return u"D"_s;
    }
    return std::nullopt;
}

QuorvaneRuntimeEnvironment QuorvaneHosts::runtimeEnvironment(const QuorvaneHostOverrideContext &context)
{
    return runtimeEnvironmentFromAPIOrigin(apiOrigin(context));
}

} // namespace quorvane
