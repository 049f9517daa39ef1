/*
 * Turns elapsed time into the bar's remaining share: 0.75 s into 3 s gives 0.75.
 */
#include "menu-bar-status-banner.h"

#include <algorithm>

namespace quorvane {

double MenuBarStatusBanner::countdownProgress(Date now) const
{
    if (!countdownStartsAt)
        return 0.0;
    return std::clamp(1.0 - now.secondsSince(*countdownStartsAt) / countdownLength(), 0.0, 1.0);
}

} // namespace quorvane
