/*
 * Turns day records into seconds per target and day, and then into the figures of a stacked bar
 * plot. The data's make does the long work once: it picks the days, adds up the records by target,
 * ranks the targets and keeps the top ones as series. visibleData cuts that result to a range
 * without the hidden targets and hands it to the visible data's make, which works out day totals,
 * the average and the axis top. Day starts are the map keys throughout, so days and records have
 * to be read in the same calendar.
 */
#include "menu-bar-daily-home-usage-trend.h"

#include "focus-runtime/model/menu-bar-daily-home-usage-rows.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <QCollator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

// Also the longest range the card offers; visibleData can only shorten it.
constexpr qint64 trendDays = 30;
constexpr qsizetype shownSeriesCount = 5;

// The built-in stores the wrapped sum even when it reports an overflow, so the cap has to
// overwrite the total.
void addTrendSeconds(qint64 &total, qint64 value)
{
    if (__builtin_add_overflow(total, value, &total))
        total = std::numeric_limits<qint64>::max();
}

} // namespace

MenuBarDailyHomeUsageTrendData MenuBarDailyHomeUsageTrendData::make(const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, Date endDate, const Calendar &calendar, const QLocale &locale)
{
    MenuBarDailyHomeUsageTrendData data;
    const Date reference = calendar.startOfDay(endDate.addingSeconds(-1));
    QSet<double> daySet;
    // k runs from -29 to 0, which puts the oldest day first. The steps are calendar days rather
    // than 86400 s, so a day of 23 or 25 hours shifts nothing; a day the calendar cannot give is
    // left out.
    for (qint64 k = -(trendDays - 1); k <= 0; ++k) {
        if (const std::optional<Date> day = calendar.adding(CalendarUnit::Day, k, reference)) {
            data.days.append(*day);
            daySet.insert(day->secondsSinceReference());
        }
    }

    // Holds pointers into `controls`, good for this call only. The first control of a repeated id
    // counts, and records of controls missing here are skipped below.
    QHash<QUuid, const Control *> takingPart;
    for (const Control &control : controls) {
        if (!control.schedule.timeWindow && !takingPart.contains(control.id))
            takingPart.insert(control.id, &control);
    }

    QHash<QString, MenuBarDailyHomeUsageTrendTarget> targets;
    QHash<QString, qint64> totals;
    QList<QString> order;
    // A year of records names a few hundred days: each distinct key is parsed once.
    QHash<QString, std::optional<Date>> recordDays;
    // The first record to bring in a key settles its title and site. Controls that limit the same
    // domain share one series, and their seconds add up.
    const auto add = [&](Date day, const QString &key, qint64 seconds, const MenuBarDailyHomeUsageTrendTarget &target) {
        if (!targets.contains(key)) {
            targets.insert(key, target);
            order.append(key);
        }
        addTrendSeconds(totals[key], seconds);
        addTrendSeconds(data.secondsByDay[day][key], seconds);
    };
    for (const DayRecord &record : dayRecords) {
        const Control *control = takingPart.value(record.controlID);
        if (!control)
            continue;
        auto recordDay = recordDays.constFind(record.dayKey);
        if (recordDay == recordDays.constEnd()) {
            const std::optional<Date> date = QuorvaneDayKey::date(record.dayKey, calendar);
            // A key that does not parse is kept as nullopt, so its other records are skipped
            // without another try.
            recordDay = recordDays.insert(
                record.dayKey, date ? std::optional<Date>(calendar.startOfDay(*date)) : std::nullopt);
        }
        if (!*recordDay || !daySet.contains((*recordDay)->secondsSinceReference()))
            continue;
        const Date day = **recordDay;
        // A record with seconds per site counts by its sites alone, so its time is not added a
        // second time through trackedSeconds. Domains the control does not list are dropped.
        if (!record.siteTrackedSeconds.isEmpty()) {
            for (const WebsiteTarget &site : control->sites) {
                const auto seconds = record.siteTrackedSeconds.constFind(site.domain);
                if (seconds != record.siteTrackedSeconds.constEnd() && *seconds > 0)
                    add(day, site.domain, *seconds, {site.domain, site.displayName, site});
            }
        } else if (record.trackedSeconds >= 1) {
            const QString key = menuBarDailyHomeControlKey(control->id);
            add(day, key, record.trackedSeconds, {key, control->sitesSummaryText(), std::nullopt});
        }
    }

    for (const QString &key : std::as_const(order))
        data.series.append(MenuBarDailyHomeUsageTrendSeries {.target = targets.value(key), .totalSeconds = totals.value(key)});
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Being stable, the sort leaves targets with equal totals and equal titles in the order the
    // records brought them in.
    std::stable_sort(data.series.begin(), data.series.end(),
        [&](const MenuBarDailyHomeUsageTrendSeries &a, const MenuBarDailyHomeUsageTrendSeries &b) {
            if (a.totalSeconds != b.totalSeconds)
                return a.totalSeconds > b.totalSeconds;
            return collator.compare(a.target.title, b.target.title) < 0;
        });
    data.series.resize(std::min(shownSeriesCount, data.series.size()));
    // secondsByDay still holds the targets cut from the series, so a day used only by the sixth
    // target counts too.
    for (const QHash<QString, qint64> &day : std::as_const(data.secondsByDay)) {
        if (std::any_of(day.begin(), day.end(), [](qint64 seconds) { return seconds > 0; }))
            ++data.usageDayCount;
    }
    return data;
}

MenuBarDailyHomeUsageTrendVisibleData MenuBarDailyHomeUsageTrendData::visibleData(
    qsizetype dayCount, const QSet<QString> &hiddenTargetIDs) const
{
    // Of 30 days, a count of 7 starts at index 23; a negative count shows none and one above 30
    // shows all.
    const qsizetype shown = std::clamp<qsizetype>(dayCount, 0, days.size());
    QList<Date> shownDays = days.mid(days.size() - shown);
    QList<MenuBarDailyHomeUsageTrendSeries> shownSeries;
    QSet<QString> shownIDs;
    for (const MenuBarDailyHomeUsageTrendSeries &one : series) {
        if (hiddenTargetIDs.contains(one.id()))
            continue;
        shownSeries.append(one);
        shownIDs.insert(one.id());
    }
    MenuBarDailyHomeSecondsByDay shownSeconds;
    for (const Date day : std::as_const(shownDays)) {
        // The lookup itself creates the day's entry, so a day without usage still gets an empty
        // one.
        QHash<QString, qint64> &entry = shownSeconds[day];
        const QHash<QString, qint64> all = secondsByDay.value(day);
        for (auto target = all.constBegin(); target != all.constEnd(); ++target) {
            if (shownIDs.contains(target.key()))
                entry.insert(target.key(), target.value());
        }
    }
    return MenuBarDailyHomeUsageTrendVisibleData::make(
        std::move(shownDays), std::move(shownSeries), std::move(shownSeconds));
}

MenuBarDailyHomeUsageTrendVisibleData MenuBarDailyHomeUsageTrendVisibleData::make(
    QList<Date> days, QList<MenuBarDailyHomeUsageTrendSeries> series, MenuBarDailyHomeSecondsByDay secondsByDay)
{
    MenuBarDailyHomeUsageTrendVisibleData visible;
    double sum = 0.0;
    double peak = 0.0;
    for (const Date day : std::as_const(days)) {
        qint64 total = 0;
        for (const qint64 seconds : secondsByDay.value(day))
            addTrendSeconds(total, seconds);
        visible.totalSecondsByDay.insert(day, total);
        sum += static_cast<double>(total);
        peak = std::max(peak, static_cast<double>(total));
    }
    // Two days of 3600 s within a range of 7 average 7200 / 7, about 1029 s. No days at all give 0
    // rather than a division by zero.
    visible.averageSeconds = days.isEmpty() ? 0.0 : sum / static_cast<double>(days.size());
    visible.axisMaximumSeconds = axisMaximum(std::max(visible.averageSeconds, peak));
    visible.days = std::move(days);
    visible.series = std::move(series);
    visible.secondsByDay = std::move(secondsByDay);
    return visible;
}

double MenuBarDailyHomeUsageTrendVisibleData::axisMaximum(double top)
{
    // A top equal to a step stays on it: 7200 gives 7200, while 7201 falls through and rounds up
    // to 10800. A top of 0 gives 300, so the axis never has zero height.
    for (const double step : {300.0, 600.0, 1200.0, 2400.0, 3600.0, 7200.0}) {
        if (top <= step)
            return step;
    }
    return std::ceil(top / 3600.0) * 3600.0;
}

} // namespace quorvane
