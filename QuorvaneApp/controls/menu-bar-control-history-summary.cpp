/*
 * Walks a control's days from its creation up to yesterday, keeps the scheduled ones as day keys,
 * and matches those keys against the control's day records. Finding the keys and counting are
 * separate steps. A caller can thus hold on to the keys and pass them to `make` again when only
 * the records changed.
 */
#include "controls/menu-bar-control-history-summary.h"

#include "control-model/quorvane-control-lifetime-policy.h"
#include "ledger/calendar/quorvane-day-key.h"

#include <QSet>

namespace quorvane {

QList<QString> MenuBarControlHistorySummary::scheduledDayKeys(
    const Control &control, Date now, const Calendar &calendar)
{
    const Date today = calendar.startOfDay(now);
    const Date last = calendar.adding(CalendarUnit::Day, -1, today).value_or(today);
    std::optional<Date> day = calendar.startOfDay(control.createdAt);
    QList<QString> keys;
    // A control created today gives no keys, as its first day is already past `last`.
    while (day && !(*day > last)) {
        const bool isWithinLifetime = QuorvaneControlLifetimePolicy::isActive(
            *day, control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar);
        const std::optional<QuorvaneWeekday> weekday = fromRawValue<QuorvaneWeekday>(calendar.weekday(*day));
        if (isWithinLifetime && weekday && control.schedule.days.contains(*weekday))
            keys.append(QuorvaneDayKey::string(*day, calendar));
        // Steps by calendar day because a day with a clock change does not last 24 hours.
        day = calendar.adding(CalendarUnit::Day, 1, *day);
    }
    return keys;
}

MenuBarControlHistorySummary MenuBarControlHistorySummary::make(
    const Control &control, const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar)
{
    return make(control, dayRecords, scheduledDayKeys(control, now, calendar));
}

MenuBarControlHistorySummary MenuBarControlHistorySummary::make(
    const Control &control, const QList<DayRecord> &dayRecords, const QList<QString> &scheduledDayKeys)
{
    // A set, so several records for one day break it once.
    QSet<QString> brokenDays;
    MenuBarControlHistorySummary summary;
    for (const DayRecord &record : dayRecords) {
        if (record.controlID != control.id)
            continue;
        summary.totalRepetitions += record.grantedSessionCount;
        if (record.overLimitUnlockCount > 0)
            brokenDays.insert(record.dayKey);
    }
    // Broken days that were not scheduled have no effect.
    for (const QString &key : scheduledDayKeys)
        summary.daysMet += brokenDays.contains(key) ? 0 : 1;
    summary.scheduledDays = scheduledDayKeys.size();
    // With 10 scheduled days and 3 of them broken, 7 / 10 gives 0.7; the zero test avoids dividing
    // by zero.
    summary.completionRate = summary.scheduledDays == 0 ? 0.0 : double(summary.daysMet) / double(summary.scheduledDays);
    return summary;
}

} // namespace quorvane
