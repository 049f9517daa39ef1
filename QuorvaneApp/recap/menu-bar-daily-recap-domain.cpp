/*
 * Converts values at the recap's edges: a streak outcome into its telemetry token, and the home
 * snapshot into the few fields the recap reads.
 */
#include "menu-bar-daily-recap-domain.h"

#include "focus-runtime/streak/home-dashboard-snapshot.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString telemetryToken(MenuBarDailyRecapStreakOutcome outcome)
{
    return outcome == MenuBarDailyRecapStreakOutcome::NotStarted ? u"not_started"_s : rawValue(outcome);
}

MenuBarDailyRecapDashboard MenuBarDailyRecapDashboard::fromHome(const HomeDashboardSnapshot &home)
{
    // The phase comes from the runtime summary, the count from the snapshot itself.
    return MenuBarDailyRecapDashboard {.streakPhase = home.runtimeSummary.streakPhase,
        .currentStreak = home.currentStreak,
        .streakDetail = home.streak.detail,
        .dayStates = home.calendar.statesByDayKey()};
}

} // namespace quorvane
