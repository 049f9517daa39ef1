#include "quorvane-host-override-context.h"

#include "web-api/hosts/quorvane-bundle.h"

#include <QCoreApplication>

namespace quorvane {

QuorvaneHostOverrideContext QuorvaneHostOverrideContext::current(UserDefaults &defaults)
{
    return {QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(),
        QuorvaneBundle::main().bundleIdentifier, defaults};
}

} // namespace quorvane
