#pragma once

#include "ledger/recap/home-calendar-day-state.h"
#include "ledger/runtime/quorvane-runtime-streak-phase.h"

#include "foundation/date.h"
#include "foundation/raw-value-enum.h"

#include <QHash>
#include <QString>

namespace quorvane {

struct HomeDashboardSnapshot;

/// What opened the daily recap; the raw values are also the telemetry tokens.
enum class MenuBarDailyRecapEntrySource { Automatic, StreakMetric, XpMetric };

template <> struct RawValueTable<MenuBarDailyRecapEntrySource> {
    static constexpr std::array entries {
        std::pair {MenuBarDailyRecapEntrySource::Automatic, std::u16string_view(u"automatic")},
        std::pair {MenuBarDailyRecapEntrySource::StreakMetric, std::u16string_view(u"streak_metric")},
        std::pair {MenuBarDailyRecapEntrySource::XpMetric, std::u16string_view(u"xp_metric")}};
};

/// What the recap's day did to the streak.
enum class MenuBarDailyRecapStreakOutcome { Continued, Neutral, Grace, Reset, NotStarted };

template <> struct RawValueTable<MenuBarDailyRecapStreakOutcome> {
    static constexpr std::array entries {
        std::pair {MenuBarDailyRecapStreakOutcome::Continued, std::u16string_view(u"continued")},
        std::pair {MenuBarDailyRecapStreakOutcome::Neutral, std::u16string_view(u"neutral")},
        std::pair {MenuBarDailyRecapStreakOutcome::Grace, std::u16string_view(u"grace")},
        std::pair {MenuBarDailyRecapStreakOutcome::Reset, std::u16string_view(u"reset")},
        std::pair {MenuBarDailyRecapStreakOutcome::NotStarted, std::u16string_view(u"notStarted")}};
};

/// The outcome as telemetry names it: the raw value, except "not_started".
[[nodiscard]] QString telemetryToken(MenuBarDailyRecapStreakOutcome outcome);

/// One cell of the recap's week strip.
struct MenuBarDailyRecapWeekDay {
    /// The start of the day.
    Date date;
    HomeCalendarDayState state = HomeCalendarDayState::Inactive;
    /// Only the recap's own day, the last cell.
    bool isScoreDay = false;

    friend bool operator==(const MenuBarDailyRecapWeekDay &, const MenuBarDailyRecapWeekDay &) = default;
};

/// What the recap reads of the home dashboard: the streak phase and count, the streak sentence and the calendar's
/// state of each day by day key.
struct MenuBarDailyRecapDashboard {
    QuorvaneRuntimeStreakPhase streakPhase = QuorvaneRuntimeStreakPhase::None;
    qint64 currentStreak = 0;
    QString streakDetail {};
    QHash<QString, HomeCalendarDayState> dayStates {};

    /// The home snapshot's streak phase and count, its streak sentence and the state of every day its calendar
    /// shows.
    [[nodiscard]] static MenuBarDailyRecapDashboard fromHome(const HomeDashboardSnapshot &home);

    friend bool operator==(const MenuBarDailyRecapDashboard &, const MenuBarDailyRecapDashboard &) = default;
};

} // namespace quorvane
