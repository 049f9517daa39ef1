/*
 * Builds the snapshot of one month from a captured runtime state. make() fixes the month's
 * interval first and hands it to the helpers, which pick the records and score the days, then adds
 * up the tracked time. In calendarDays() today is resolved live, another day takes its stored
 * record, and a day with neither becomes pending or ineligible. Scores and streak states meet
 * through the day key, so both must be formed with the same calendar.
 */
#include "menu-bar-daily-home-month-snapshot.h"

#include "focus-runtime/streak/home-streak-calendar.h"

#include "focus-runtime/scores/daily-score-day-resolution.h"
#include "focus-runtime/streak/focus-streak-days.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <limits>

namespace quorvane {

MenuBarDailyHomeMonthSnapshot MenuBarDailyHomeMonthSnapshot::make(
    Date date, const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar)
{
    namespace Builder = MenuBarDailyHomeSnapshotBuilder;
    const DateInterval interval = Builder::monthInterval(date, calendar);
    // The usage rows and the tracked total share this list, so both cover the same days.
    const QList<DayRecord> records = Builder::monthRecords(interval, runtime, calendar);
    MenuBarDailyHomeMonthSnapshot snapshot;
    snapshot.anchorDate = date;
    snapshot.calendarDays = Builder::calendarDays(interval, runtime, now, calendar);
    snapshot.usageItems = Builder::usageItems(records, runtime.controls());
    for (const DayRecord &record : records) {
        // The total saturates instead of wrapping: on overflow the builtin has already stored the
        // wrapped sum, which the maximum then replaces. A later positive record overflows again
        // and leaves the maximum in place.
        if (__builtin_add_overflow(snapshot.trackedSeconds, record.trackedSeconds, &snapshot.trackedSeconds))
            snapshot.trackedSeconds = std::numeric_limits<qint64>::max();
    }
    return snapshot;
}

namespace MenuBarDailyHomeSnapshotBuilder {

DateInterval monthInterval(Date date, const Calendar &calendar)
{
    const Date start = startOfMonth(date, calendar);
    const std::optional<Date> next = calendar.adding(CalendarUnit::Month, 1, start);
    return DateInterval {start, next ? next->secondsSince(start) : 2678400.0};
}

QList<DayRecord> monthRecords(
    const DateInterval &monthInterval, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar)
{
    // The interval's end is the first moment of the next month, so its key names a day that the
    // half-open key range leaves out.
    return runtime.dayRecordsBetween(QuorvaneDayKey::string(monthInterval.start, calendar),
        QuorvaneDayKey::string(monthInterval.end(), calendar));
}

QList<MenuBarDailyHomeCalendarDay> calendarDays(const DateInterval &monthInterval,
    const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar)
{
    // A negative day count becomes 0, which gives an empty month.
    const qint64 dayCount = std::max<qint64>(0, calendar.daysBetween(monthInterval.start, monthInterval.end()));
    // The streak states come from the home calendar at now, built once for the whole month.
    const FocusStreakHistory &history = runtime.streakHistory();
    const QList<QuorvaneRuntimeDayRecord> streakDays = computeStreakDays(history.records, runtime.controls(),
        runtime.dayRecords(), history.tracking.baseline.lastFinalizedDayKey, now, calendar);
    const QHash<QString, HomeCalendarDayState> states
        = HomeCalendarSnapshot::make(runtime.controls(), streakDays, history.tracking.baseline, now, calendar)
              .statesByDayKey();

    QList<MenuBarDailyHomeCalendarDay> days;
    for (qint64 index = 0; index < dayCount; ++index) {
        // Each day is counted from the month's start in calendar days, not by adding 86400
        // seconds, so an error cannot build up from day to day. A date the calendar cannot form is
        // skipped.
        const std::optional<Date> dayDate = calendar.adding(CalendarUnit::Day, index, monthInterval.start);
        if (!dayDate)
            continue;
        const QString key = QuorvaneDayKey::string(*dayDate, calendar);
        MenuBarDailyHomeScoreSummary score;
        // Today goes through the live resolution even if a stored record exists for its key.
        if (calendar.isSameDay(*dayDate, now)) {
            const QuorvaneDailyScoreRecordResolution resolution = resolveDailyScoreDay(
                QuorvaneDayKey::string(now, calendar), runtime.controls(), runtime.dayRecords(),
                runtime.journeyEvents(), runtime.allowedSessionEvidence(), now, now, calendar, false);
            score = resolution.record()
                ? MenuBarDailyHomeScoreSummary::make({resolution.record()->result}, MenuBarDailyHomeScoreAvailability::Live)
                : unscored(*dayDate, runtime, calendar);
        } else if (const QuorvaneDailyScoreRecord *record = runtime.shownScoreRecord(key)) {
            score = MenuBarDailyHomeScoreSummary::make({record->result}, MenuBarDailyHomeScoreAvailability::Finalized);
        } else {
            score = unscored(*dayDate, runtime, calendar);
        }
        days.append(MenuBarDailyHomeCalendarDay {
            .date = *dayDate, .score = score, .streakState = states.value(key, HomeCalendarDayState::Inactive)});
    }
    return days;
}

} // namespace MenuBarDailyHomeSnapshotBuilder

} // namespace quorvane
