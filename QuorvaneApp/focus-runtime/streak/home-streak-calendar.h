#pragma once

#include "control-model/record/control.h"

#include "ledger/recap/home-calendar-day-state.h"
#include "ledger/runtime/quorvane-runtime-day-record.h"
#include "ledger/runtime/quorvane-runtime-streak-state.h"

#include "foundation/calendar.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace quorvane {

struct HomeCalendarDay {
    /// The day key.
    QString id {};
    /// The start of the day.
    Date date {};
    HomeCalendarDayState state = HomeCalendarDayState::Inactive;
    friend bool operator==(const HomeCalendarDay &, const HomeCalendarDay &) = default;
};

/// One column of the grid, Monday to Sunday.
struct HomeCalendarWeek {
    /// The column, counted from 0 at the oldest week.
    qint64 id = 0;
    QList<HomeCalendarDay> days {};
    friend bool operator==(const HomeCalendarWeek &, const HomeCalendarWeek &) = default;
};

struct HomeCalendarMonthLabel {
    /// The upper-cased abbreviated month name.
    QString title {};
    qint64 columnIndex = 0;
    /// The title, a hyphen and the column: "OCT-4".
    [[nodiscard]] QString id() const;
    friend bool operator==(const HomeCalendarMonthLabel &, const HomeCalendarMonthLabel &) = default;
};

/// The streak calendar of the last twelve to thirteen weeks: one Monday-first column per week, the current week
/// last, month abbreviations over the columns where a month begins (at least four columns apart).
struct HomeCalendarSnapshot {
    QList<HomeCalendarMonthLabel> monthLabels {};
    QList<HomeCalendarWeek> weeks {};
    QStringList weekdayLabels {};

    /// `streakDays` as `computeStreakDays` gives them; `baseline` the streak history's tracking baseline. Month
    /// names come from `locale`.
    [[nodiscard]] static HomeCalendarSnapshot make(const QList<Control> &controls,
        const QList<QuorvaneRuntimeDayRecord> &streakDays, const QuorvaneRuntimeStreakState &baseline, Date now,
        const Calendar &calendar, const QLocale &locale = QLocale());
    /// Each streak day's state after folding the days, in day-key order, over `baseline`; a repeated key keeps the
    /// later day's state.
    [[nodiscard]] static QHash<QString, HomeCalendarDayState> dayStates(
        const QList<QuorvaneRuntimeDayRecord> &streakDays, const QuorvaneRuntimeStreakState &baseline);
    /// The start of the Monday of the week holding `date`, whatever weekday the calendar starts weeks on.
    [[nodiscard]] static Date weekStart(Date date, const Calendar &calendar);

    /// Every cell's state by its day key.
    [[nodiscard]] QHash<QString, HomeCalendarDayState> statesByDayKey() const;

    friend bool operator==(const HomeCalendarSnapshot &, const HomeCalendarSnapshot &) = default;
};

} // namespace quorvane
