/*
 * Maps an audience and a period to a leaderboard page kind by position.
 */
#include "menu-bar-social-leaderboard-selection.h"

namespace quorvane {

QuorvaneSocialLeaderboardPageKind leaderboardPageKind(
    MenuBarSocialLeaderboardScope scope, MenuBarSocialLeaderboardMode mode)
{
    // Global with ThisWeek gives 2 + 0 = 2, the third entry of allCases, so the order of the kinds
    // matters.
    const int index = (scope == MenuBarSocialLeaderboardScope::Global ? 2 : 0)
        + (mode == MenuBarSocialLeaderboardMode::AllTime ? 1 : 0);
    return allCases<QuorvaneSocialLeaderboardPageKind>().at(index);
}

} // namespace quorvane
