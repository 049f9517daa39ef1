#pragma once

#include "focus-runtime/streak/home-streak-calendar.h"

#include "focus-runtime/model/day-record.h"
#include "focus-runtime/model/usage-snapshot.h"
#include "focus-runtime/streak/focus-streak-history.h"

#include "ledger/runtime/quorvane-runtime-summary.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace quorvane {

/// One row of a day's usage on the home page: a site of a control, or a whole control without per-site seconds.
struct HomeUsageRowData {
    /// The site's domain, or "control-" and the control's upper-case id.
    QString id {};
    QString title {};
    QString durationLabel {};
    /// The row's seconds over the page's largest (at least 1); 0 ... 1.
    double progress = 0.0;
    /// Absent for a control row.
    std::optional<WebsiteTarget> site {};
    /// The title's first character, upper-cased; empty for an empty title.
    QString monogram {};
    friend bool operator==(const HomeUsageRowData &, const HomeUsageRowData &) = default;
};

struct HomeUsagePageData {
    /// The day key of the page's day.
    QString id {};
    /// "Today" or a short weekday, month and day.
    QString title {};
    QString totalLabel {};
    /// At most six, longest first.
    QList<HomeUsageRowData> items {};
    friend bool operator==(const HomeUsagePageData &, const HomeUsagePageData &) = default;
};

struct HomeStreakSnapshot {
    QString title {};
    QString detail {};
    friend bool operator==(const HomeStreakSnapshot &, const HomeStreakSnapshot &) = default;
};

/// The home page's summary of the runtime for one moment: the streak figures and phase, today's usage, a week of
/// usage pages, the streak headline and the streak calendar. Built on demand from the runtime's controls, day
/// records and streak history; nothing is kept between builds.
struct HomeDashboardSnapshot {
    QuorvaneRuntimeSummary runtimeSummary {};
    QString trackedTotalLabel {};
    /// Today's rows: the last page's.
    QList<HomeUsageRowData> usageItems {};
    /// Seven days, oldest first, today last.
    QList<HomeUsagePageData> usagePages {};
    HomeStreakSnapshot streak {};
    HomeCalendarSnapshot calendar {};
    /// Days; equal to the summary's current streak.
    qint64 currentStreak = 0;

    /// Dates and month names are written in `locale`.
    [[nodiscard]] static HomeDashboardSnapshot make(const QList<Control> &controls, const QList<DayRecord> &dayRecords,
        const FocusStreakHistory &streakHistory, Date date, const Calendar &calendar, const QLocale &locale = QLocale());

    /// 0m, 45m, 2h, 1h 30m.
    [[nodiscard]] static QString durationLabel(qint64 seconds);
    /// "Today" for the day of `now`, else the abbreviated weekday, month and day ("Mon, Jan 5").
    [[nodiscard]] static QString dayTitle(Date dayDate, Date now, const Calendar &calendar, const QLocale &locale);
    /// The six largest rows of one day: per site of a control with per-site seconds, else per control.
    [[nodiscard]] static QList<HomeUsageRowData> usageRows(
        const UsageSnapshot &usageSnapshot, const QList<Control> &controls);
    [[nodiscard]] static QuorvaneRuntimeStreakPhase streakPhase(const QuorvaneRuntimeStreakState &streakState,
        const std::optional<QuorvaneRuntimeDayRecord> &lastStreakDay);
    [[nodiscard]] static HomeStreakSnapshot streakSnapshot(const QList<Control> &controls,
        const QList<QuorvaneRuntimeDayRecord> &streakDays, const QuorvaneRuntimeStreakState &streakState);

    friend bool operator==(const HomeDashboardSnapshot &, const HomeDashboardSnapshot &) = default;
};

} // namespace quorvane
