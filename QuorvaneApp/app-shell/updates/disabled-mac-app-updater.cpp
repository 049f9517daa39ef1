#include "disabled-mac-app-updater.h"

namespace quorvane {

DisabledMacAppUpdater &DisabledMacAppUpdater::shared()
{
    static DisabledMacAppUpdater instance;
    return instance;
}

void DisabledMacAppUpdater::checkForUpdates(std::function<void()> completion)
{
    if (completion)
        completion();
}

} // namespace quorvane
