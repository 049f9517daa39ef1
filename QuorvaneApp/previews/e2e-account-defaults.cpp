#include "e2e-account-defaults.h"

#include "e2e-scenario.h"

#include <QCoreApplication>

namespace quorvane {

UserDefaults &resolveE2EAccountDefaults(UserDefaults &defaults)
{
    // Asked for its refusal: a scenario launch stops here rather than touch the user's own account data.
    static_cast<void>(E2EScenario::current(QCoreApplication::arguments()));
    return defaults;
}

} // namespace quorvane
