/*
 * Builds one streak record per finished day from the controls' schedules and the over-limit
 * unlocks, and folds those records into a streak. `computeStreakDays` does the main work: it trims
 * the stored records to the days after the baseline, refreshes their unlock counts and appends the
 * days that are still absent. `summarizeStreak` then applies them in order on top of the baseline.
 * `refreshedStreakHistory` settles the baseline of earlier-format data before the days are
 * computed, because the baseline decides where they start. Day keys are compared as strings
 * throughout, so their text order has to be their date order.
 */
#include "focus-streak-days.h"

#include "foundation/json-coding.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/streak/quorvane-streak-day.h"
#include "ledger/streak/quorvane-streak-policy.h"
#include "ledger/streak/quorvane-streak-schedule-policy.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

// On overflow the builtin stores the wrapped value, so `total` must be replaced. A sum can
// overflow only when both numbers have the same sign, so the sign of `count` tells which end was
// passed: the maximum plus 1 stays at the maximum.
qint64 saturatedOverLimitSum(qint64 total, qint64 count)
{
    if (__builtin_add_overflow(total, count, &total))
        total = count > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return total;
}

// Walks the entire history for one day, which suits a single lookup; `computeStreakDays` uses the
// per-day totals below instead. The cheap number test comes first and spares most string
// comparisons when unlocks are rare.
qint64 overLimitUnlocksOn(const QString &dayKey, const QList<DayRecord> &dayRecords)
{
    qint64 total = 0;
    for (const DayRecord &record : dayRecords) {
        if (record.overLimitUnlockCount != 0 && record.dayKey == dayKey)
            total = saturatedOverLimitSum(total, record.overLimitUnlockCount);
    }
    return total;
}

/// Over-limit unlocks by day, in one walk over the history rather than one per day; days without any are left out.
QHash<QString, qint64> overLimitUnlocksByDay(const QList<DayRecord> &dayRecords)
{
    QHash<QString, qint64> totals;
    for (const DayRecord &record : dayRecords) {
        if (record.overLimitUnlockCount != 0) {
            // A day seen for the first time is inserted with 0, so several records of one day,
            // such as those of different controls, add up.
            qint64 &total = totals[record.dayKey];
            total = saturatedOverLimitSum(total, record.overLimitUnlockCount);
        }
    }
    return totals;
}

// Gives none for an empty list, which callers must handle before they have a first day.
std::optional<QString> earliestCreationDayKey(const QList<const Control *> &controls, const Calendar &calendar)
{
    std::optional<QString> earliest;
    for (const Control *control : controls) {
        const QString key = QuorvaneDayKey::string(control->createdAt, calendar);
        if (!earliest || key < *earliest)
            earliest = key;
    }
    return earliest;
}

QuorvaneControlStreakSchedule streakSchedule(const Control &control, const Calendar &calendar)
{
    const Date lifetimeEnd = QuorvaneStreakSchedulePolicy::activeUntil(
        control.duration, control.durationEndDate, control.createdAt, calendar);
    QSet<int> weekdays;
    for (const QuorvaneWeekday day : control.schedule.days)
        weekdays.insert(rawValue(day));
    // The end is held at or after the creation moment, so the span never runs backwards. A control
    // created on 10 March whose lifetime would end on 8 March gets a span that starts and ends on
    // 10 March.
    return QuorvaneControlStreakSchedule(
        control.createdAt, std::max(control.createdAt, lifetimeEnd), weekdays, control.schedule.timeWindow);
}

/// The streak record of a day whose over-limit unlocks over all controls are already counted.
QuorvaneRuntimeDayRecord streakDayRecordWith(const QString &dayKey, qint64 overLimitUnlockCount,
    const QList<QuorvaneControlStreakSchedule> &schedules, const Calendar &calendar)
{
    QuorvaneRuntimeDayRecord record {.dayKey = dayKey,
        .grantedSessionMinutes = 0,
        .overLimitUnlockCount = overLimitUnlockCount,
        .missedReason = std::nullopt,
        .neutralReason = std::nullopt};
    const bool hasOverLimitUnlock = record.overLimitUnlockCount > 0;
    const std::optional<Date> date = QuorvaneDayKey::date(dayKey, calendar);
    // A key the calendar cannot turn into a date cannot be checked against the schedules, so it is
    // treated like a day without a control.
    if (!date) {
        if (!hasOverLimitUnlock)
            record.missedReason = QuorvaneRuntimeDayMissReason::NoControl;
        return record;
    }
    switch (QuorvaneStreakSchedulePolicy::qualification(*date, schedules, calendar)) {
    case QuorvaneStreakDayQualification::Controlled:
        break;
    case QuorvaneStreakDayQualification::Neutral:
        // Set whether or not the day has over-limit unlocks, unlike the missed reason.
        record.neutralReason = QuorvaneRuntimeDayNeutralReason::FutureControlScheduled;
        break;
    case QuorvaneStreakDayQualification::Missed:
        // "No control" is recorded only when nothing else explains the day. With 2 over-limit
        // unlocks the record keeps the count of 2 and no reason.
        if (!hasOverLimitUnlock)
            record.missedReason = QuorvaneRuntimeDayMissReason::NoControl;
        break;
    }
    return record;
}

QList<QuorvaneRuntimeDayRecord> sortedByDayKey(QList<QuorvaneRuntimeDayRecord> records)
{
    const auto isEarlier
        = [](const QuorvaneRuntimeDayRecord &a, const QuorvaneRuntimeDayRecord &b) { return a.dayKey < b.dayKey; };
    // Usually sorted already: the history is refreshed often and only ever grows at its end.
    if (!std::is_sorted(records.cbegin(), records.cend(), isEarlier))
        std::stable_sort(records.begin(), records.end(), isEarlier);
    return records;
}

} // namespace

std::optional<QString> lastFinalizedStreakDayKey(const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar)
{
    // If now is 12 March, an over-limit unlock on that day gives 12 March and otherwise the result
    // is 11 March. Without an unlock today stays open, since one may still come.
    const QString today = QuorvaneDayKey::string(now, calendar);
    const bool todayHasOverLimitUnlock = std::any_of(dayRecords.begin(), dayRecords.end(),
        [&](const DayRecord &record) { return record.overLimitUnlockCount > 0 && record.dayKey == today; });
    if (todayHasOverLimitUnlock)
        return today;
    return QuorvaneDayKey::previous(today, calendar);
}

QList<QuorvaneRuntimeDayRecord> computeStreakDays(const QList<QuorvaneRuntimeDayRecord> &records,
    const QList<Control> &controls, const QList<DayRecord> &dayRecords,
    const std::optional<QString> &baselineLastFinalizedDayKey, Date now, const Calendar &calendar)
{
    // Pointers rather than copies: the history is refreshed every few seconds.
    QList<const Control *> counting;
    for (const Control &control : controls) {
        if (control.isSelectedForEnforcement())
            counting.append(&control);
    }
    const std::optional<QString> lastFinalized = lastFinalizedStreakDayKey(dayRecords, now, calendar);
    // Without a last finalized day there is no limit to trim or extend to, so the records are
    // returned sorted but otherwise untouched.
    if (!lastFinalized)
        return sortedByDayKey(records);

    const QHash<QString, qint64> overLimitUnlocks = overLimitUnlocksByDay(dayRecords);
    QList<QuorvaneRuntimeDayRecord> kept;
    for (const QuorvaneRuntimeDayRecord &record : records) {
        // A stored record can lie past the last finalized day, for example after the clock was set
        // back. It is dropped here and made anew once its day is finalized.
        if (record.dayKey > *lastFinalized)
            continue;
        // The baseline already includes its own day and those before it, so keeping such a record
        // would count that day twice when the streak is summed up.
        if (baselineLastFinalizedDayKey && !(record.dayKey > *baselineLastFinalizedDayKey))
            continue;
        QuorvaneRuntimeDayRecord updated = record;
        // The count can rise but never fall: stored 1 with 3 in the day records becomes 3, while
        // stored 2 with no day record left stays 2. The reasons stay as stored, so a later change
        // to the controls does not rewrite past days.
        updated.overLimitUnlockCount
            = std::max<std::int64_t>(record.overLimitUnlockCount, overLimitUnlocks.value(record.dayKey));
        kept.append(std::move(updated));
    }
    kept = sortedByDayKey(std::move(kept));

    QList<QuorvaneControlStreakSchedule> schedules;
    for (const Control *control : std::as_const(counting))
        schedules.append(streakSchedule(*control, calendar));

    // New days follow the last kept record, and earlier gaps are not filled. With 3 and 5 March
    // kept and 7 March as the last finalized day, 6 and 7 March are added and 4 March stays
    // absent. Once records or a baseline exist, days are added even if no control is selected for
    // enforcement.
    std::optional<QString> day;
    if (!kept.isEmpty())
        day = QuorvaneDayKey::next(kept.last().dayKey, calendar);
    else if (baselineLastFinalizedDayKey)
        day = QuorvaneDayKey::next(*baselineLastFinalizedDayKey, calendar);
    else if (counting.isEmpty())
        return kept;
    else
        day = earliestCreationDayKey(counting, calendar);

    // A year without a stored streak day is a year of new days: each is looked up in the totals, never counted
    // over the whole history again.
    while (day && *day <= *lastFinalized) {
        kept.append(streakDayRecordWith(*day, overLimitUnlocks.value(*day), schedules, calendar));
        day = QuorvaneDayKey::next(*day, calendar);
    }
    return kept;
}

QuorvaneRuntimeDayRecord streakDayRecord(const QString &dayKey, const QList<QuorvaneControlStreakSchedule> &schedules,
    const QList<DayRecord> &dayRecords, const Calendar &calendar)
{
    // The caller supplies the schedules, so this does not check whether the controls behind them
    // are selected for enforcement.
    return streakDayRecordWith(dayKey, overLimitUnlocksOn(dayKey, dayRecords), schedules, calendar);
}

QuorvaneRuntimeStreakState summarizeStreak(
    const QList<QuorvaneRuntimeDayRecord> &records, const QuorvaneRuntimeStreakState &baseline)
{
    QuorvaneRuntimeStreakState state = baseline;
    // Each outcome builds on the state left by the day before, so the records must be applied in
    // day order whatever order the caller passes.
    for (const QuorvaneRuntimeDayRecord &record : sortedByDayKey(records))
        state = QuorvaneStreakPolicy::applyDayOutcome(record.dayKey, outcomeForDayRecord(record), state);
    return state;
}

qint64 currentStreak(const FocusStreakHistory &history, const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar)
{
    // Takes the baseline as it stands, whatever the tracking version; earlier-format data gets its
    // baseline in `refreshedStreakHistory`. The computed days are used for this answer only and
    // are not stored.
    const QList<QuorvaneRuntimeDayRecord> days = computeStreakDays(
        history.records, controls, dayRecords, history.tracking.baseline.lastFinalizedDayKey, now, calendar);
    return summarizeStreak(days, history.tracking.baseline).currentStreak;
}

QuorvaneRuntimeStreakState legacyStreakBaseline(
    const QList<Control> &controls, const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar)
{
    const std::optional<QString> lastFinalized = lastFinalizedStreakDayKey(dayRecords, now, calendar);
    if (!lastFinalized)
        return QuorvaneRuntimeStreakState::empty();
    // Every control counts here, not just those selected for enforcement as in
    // `computeStreakDays`.
    QList<const Control *> all;
    for (const Control &control : controls)
        all.append(&control);
    const std::optional<QString> firstDay = earliestCreationDayKey(all, calendar);
    // No finished day had a control yet, as when the first one was created today without an
    // over-limit unlock. The empty state still records the last finalized day, so later
    // computation starts on the day after it.
    if (!firstDay || *lastFinalized < *firstDay) {
        QuorvaneRuntimeStreakState state = QuorvaneRuntimeStreakState::empty();
        state.lastFinalizedDayKey = lastFinalized;
        return state;
    }
    QSet<QString> daysWithOverLimitUnlock;
    for (const DayRecord &record : dayRecords) {
        if (record.overLimitUnlockCount > 0)
            daysWithOverLimitUnlock.insert(record.dayKey);
    }
    QuorvaneRuntimeStreakState state = QuorvaneRuntimeStreakState::empty();
    // Schedules are not consulted. With a first control from 1 March, an over-limit unlock on 3
    // March and 4 March as the last finalized day, the outcomes are controlled, controlled,
    // missed, controlled.
    for (std::optional<QString> day = firstDay; day && *day <= *lastFinalized;
         day = QuorvaneDayKey::next(*day, calendar)) {
        const bool hasOverLimitUnlock = daysWithOverLimitUnlock.contains(*day);
        const QuorvaneStreakDayOutcome outcome
            = hasOverLimitUnlock ? QuorvaneStreakDayOutcome::Missed : QuorvaneStreakDayOutcome::Controlled;
        state = QuorvaneStreakPolicy::applyDayOutcome(*day, outcome, state);
    }
    return state;
}

FocusStreakHistory refreshedStreakHistory(const FocusStreakHistory &history, const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar)
{
    FocusStreakHistory refreshed = history;
    // Version 0 or below marks tracking whose baseline is still to be worked out. This is done
    // from the day records only when no streak records exist; a baseline reaching the last
    // finalized day would make `computeStreakDays` drop the existing ones. Storing version 1 keeps
    // a later refresh from working it out again.
    if (refreshed.tracking.version <= 0) {
        refreshed.tracking = refreshed.records.isEmpty()
            ? FocusStreakTracking {.version = 1, .baseline = legacyStreakBaseline(controls, dayRecords, now, calendar)}
            : FocusStreakTracking::initial();
    }
    // Must follow the step above, because the baseline's day key decides which records are kept
    // and where new days begin.
    refreshed.records = computeStreakDays(
        refreshed.records, controls, dayRecords, refreshed.tracking.baseline.lastFinalizedDayKey, now, calendar);
    return refreshed;
}

} // namespace quorvane
