#pragma once

#include "home/menu-bar-daily-home-runtime-state.h"
#include "home/menu-bar-daily-home-score-summary.h"
#include "home/menu-bar-daily-home-usage-trend.h"

#include "ledger/calendar/date-interval.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// One hour of the day's activity timeline.
struct MenuBarDailyHomeTimelinePoint {
    /// The clock hour, 0 ... 23, as the runtime records usage.
    qint64 hour = 0;
    /// Seconds tracked in the hour over all of the day's records; 0 for an hour that has not begun.
    qint64 controlledSeconds = 0;
    /// How much of the hour had passed at the view's now; 0 ... 1.
    double elapsedRatio = 0.0;
    friend bool operator==(const MenuBarDailyHomeTimelinePoint &, const MenuBarDailyHomeTimelinePoint &) = default;
};

struct MenuBarDailyHomeUsageItem {
    /// The site's domain, or "control-" and the control's upper-case id.
    QString id {};
    QString title {};
    QString durationLabel {};
    /// The row's seconds over max(1, the longest entry's); 0 ... 1.
    double progress = 0.0;
    std::optional<WebsiteTarget> site {};
    friend bool operator==(const MenuBarDailyHomeUsageItem &, const MenuBarDailyHomeUsageItem &) = default;
};

/// How the day's unlock journeys of one path went.
struct MenuBarDailyHomeJourney {
    /// "friction" or "breaker".
    QString id {};
    /// "Friction" or "Overrides".
    QString title {};
    qint64 requestedCount = 0;
    qint64 requirementCompletedCount = 0;
    qint64 allowedSessionStartedCount = 0;
    /// The share of requested journeys that started no session, rounded half away from zero; none without any.
    [[nodiscard]] std::optional<qint64> abandonedPercent() const;
    friend bool operator==(const MenuBarDailyHomeJourney &, const MenuBarDailyHomeJourney &) = default;
};

enum class MenuBarDailyHomePeriod { Day, Month };

struct MenuBarDailyHomeDaySnapshot {
    /// Any moment of the day.
    Date anchorDate {};
    MenuBarDailyHomeScoreSummary score {};
    /// Always 24 points.
    QList<MenuBarDailyHomeTimelinePoint> timeline {};
    MenuBarDailyHomeUsageTrendData usageTrend {};
    /// At most six, longest first.
    QList<MenuBarDailyHomeUsageItem> usageItems {};
    /// Friction, then breaker.
    QList<MenuBarDailyHomeJourney> journeys {};
    qint64 trackedSeconds = 0;

    /// The snapshot of the day holding `date` at the view's `now`.
    [[nodiscard]] static MenuBarDailyHomeDaySnapshot make(
        Date date, const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar);

    friend bool operator==(const MenuBarDailyHomeDaySnapshot &, const MenuBarDailyHomeDaySnapshot &) = default;
};

namespace MenuBarDailyHomeSnapshotBuilder {

/// From the start of the day to the next day's start; 86,400 s from `date` when the calendar gives none.
[[nodiscard]] DateInterval dayInterval(Date date, const Calendar &calendar);
[[nodiscard]] QList<DayRecord> dayRecords(Date date, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar);
/// One point per clock hour of the day: a 23- or 25-hour day keeps every recorded hour in its own point.
[[nodiscard]] QList<MenuBarDailyHomeTimelinePoint> timeline(
    const QList<DayRecord> &records, const DateInterval &dayInterval, Date now, const Calendar &calendar);
/// The six longest rows of the records, per site of a control with per-site seconds, else per control.
[[nodiscard]] QList<MenuBarDailyHomeUsageItem> usageItems(
    const QList<DayRecord> &records, const QList<Control> &controls);
/// 0m, 45m, 2h, 1h 31m.
[[nodiscard]] QString durationLabel(qint64 seconds);
/// The day's journey events counted live, plus the stored aggregates of days whose events are gone.
[[nodiscard]] QList<MenuBarDailyHomeJourney> journeys(const QList<DayRecord> &records,
    const DateInterval &dayInterval, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar);

} // namespace MenuBarDailyHomeSnapshotBuilder

/// Whether the daily home may move from `date` by `offset` days or months: never past today or this month, and
/// back no further than 60 days before the current day's or month's start.
[[nodiscard]] bool canStep(MenuBarDailyHomePeriod period, Date date, qint64 offset, Date now, const Calendar &calendar);
/// The start of the month holding `date`.
[[nodiscard]] Date startOfMonth(Date date, const Calendar &calendar);

} // namespace quorvane
