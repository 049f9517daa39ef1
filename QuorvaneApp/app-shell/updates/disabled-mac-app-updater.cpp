/*
 * Answers a manual check at once by running its completion, if one was given.
 */
#include "disabled-mac-app-updater.h"

namespace quorvane {

void DisabledMacAppUpdater::checkForUpdates(std::function<void()> completion)
{
    if (completion)
        completion();
}

} // namespace quorvane
