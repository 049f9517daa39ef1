#include "menu-bar-daily-recap-domain.h"

#include "home/home-dashboard-snapshot.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

MenuBarDailyRecapDayState recapDayState(HomeCalendarDayState state)
{
    switch (state) {
    case HomeCalendarDayState::Completed:
        return MenuBarDailyRecapDayState::Completed;
    case HomeCalendarDayState::Neutral:
        return MenuBarDailyRecapDayState::Neutral;
    case HomeCalendarDayState::Grace:
        return MenuBarDailyRecapDayState::Grace;
    case HomeCalendarDayState::Broken:
        return MenuBarDailyRecapDayState::Broken;
    case HomeCalendarDayState::Pending:
        return MenuBarDailyRecapDayState::Pending;
    case HomeCalendarDayState::Inactive:
        return MenuBarDailyRecapDayState::Inactive;
    }
    return MenuBarDailyRecapDayState::Inactive;
}

} // namespace

QString telemetryToken(MenuBarDailyRecapStreakOutcome outcome)
{
    return outcome == MenuBarDailyRecapStreakOutcome::NotStarted ? u"not_started"_s : rawValue(outcome);
}

MenuBarDailyRecapDashboard MenuBarDailyRecapDashboard::fromHome(const HomeDashboardSnapshot &home)
{
    MenuBarDailyRecapDashboard dashboard {.streakPhase = home.runtimeSummary.streakPhase,
        .currentStreak = home.currentStreak,
        .streakDetail = home.streak.detail};
    const QHash<QString, HomeCalendarDayState> states = home.calendar.statesByDayKey();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        dashboard.dayStates.insert(it.key(), recapDayState(it.value()));
    return dashboard;
}

} // namespace quorvane
