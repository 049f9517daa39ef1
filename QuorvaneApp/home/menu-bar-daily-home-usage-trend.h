#pragma once

#include "control-model/record/control.h"
#include "focus-runtime/model/day-record.h"

#include "foundation/calendar.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvane {

/// What one trend series counts: a limited site (its domain as id) or a whole control without per-site seconds
/// ("control-" and its upper-case id).
struct MenuBarDailyHomeUsageTrendTarget {
    QString id {};
    QString title {};
    std::optional<WebsiteTarget> site {};
    friend bool operator==(const MenuBarDailyHomeUsageTrendTarget &, const MenuBarDailyHomeUsageTrendTarget &)
        = default;
};

struct MenuBarDailyHomeUsageTrendSeries {
    MenuBarDailyHomeUsageTrendTarget target {};
    /// Over every day of the trend; at least 1.
    qint64 totalSeconds = 0;
    [[nodiscard]] const QString &id() const { return target.id; }
    friend bool operator==(const MenuBarDailyHomeUsageTrendSeries &, const MenuBarDailyHomeUsageTrendSeries &)
        = default;
};

/// Seconds per target id on each day, keyed by the day's start.
using MenuBarDailyHomeSecondsByDay = QMap<Date, QHash<QString, qint64>>;

/// The trend of one range with some targets hidden, as the trend card draws it.
struct MenuBarDailyHomeUsageTrendVisibleData {
    QList<Date> days {};
    QList<MenuBarDailyHomeUsageTrendSeries> series {};
    /// Mean seconds per shown day (days without usage included) of the shown targets.
    double averageSeconds = 0.0;
    /// What the top of the value axis stands for: at least 300 s, then 10, 20 and 40 minutes, 1 and 2 hours, then
    /// whole hours.
    double axisMaximumSeconds = 300.0;
    /// An entry for every shown day, empty for a day without usage.
    MenuBarDailyHomeSecondsByDay secondsByDay {};
    QMap<Date, qint64> totalSecondsByDay {};

    [[nodiscard]] static MenuBarDailyHomeUsageTrendVisibleData make(
        QList<Date> days, QList<MenuBarDailyHomeUsageTrendSeries> series, MenuBarDailyHomeSecondsByDay secondsByDay);
    /// The axis top for the larger of the average and the peak day.
    [[nodiscard]] static double axisMaximum(double top);

    friend bool operator==(const MenuBarDailyHomeUsageTrendVisibleData &, const MenuBarDailyHomeUsageTrendVisibleData &)
        = default;
};

/// The 30 days of usage per target that end with the shown day, from the all-day controls' day records.
struct MenuBarDailyHomeUsageTrendData {
    /// The start of each day, oldest first; normally 30.
    QList<Date> days {};
    /// At most five, most used first (equal totals by title, ignoring case); their order fixes the colours.
    QList<MenuBarDailyHomeUsageTrendSeries> series {};
    /// Days on which any target, shown or not, has usage.
    qint64 usageDayCount = 0;
    /// Every target's seconds, those beyond the five included, on the days with usage.
    MenuBarDailyHomeSecondsByDay secondsByDay {};

    /// `endDate` is the start of the day after the last one. Controls with a daily time window, and their records,
    /// take no part.
    [[nodiscard]] static MenuBarDailyHomeUsageTrendData make(const QList<Control> &controls,
        const QList<DayRecord> &dayRecords, Date endDate, const Calendar &calendar, const QLocale &locale = QLocale());

    /// The last `dayCount` days without the hidden targets.
    [[nodiscard]] MenuBarDailyHomeUsageTrendVisibleData visibleData(
        qsizetype dayCount, const QSet<QString> &hiddenTargetIDs) const;

    friend bool operator==(const MenuBarDailyHomeUsageTrendData &, const MenuBarDailyHomeUsageTrendData &) = default;
};

} // namespace quorvane
