/*
 * Walks the past days from the observation start, resolves those still open and then discards
 * evidence that no open day needs. The work is done on a copy, so the caller's progress stays as
 * it was and the returned value has to be stored. A day that must wait ends the call before the
 * discarding step, while a day that cannot be resolved is only noted so that its evidence
 * survives.
 */
#include "daily-score-progress.h"

#include "focus-runtime/scores/daily-score-day-resolution.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"

#include <algorithm>

namespace quorvane {

namespace {

bool hasMacOSRecord(const QList<QuorvaneDailyScoreRecord> &records, const QString &dayKey)
{
    return std::any_of(records.begin(), records.end(), [&](const QuorvaneDailyScoreRecord &record) {
        // A record made under another platform's formula does not settle the day here.
        return record.dayKey == dayKey && isMacOS(record.input.formulaVersion);
    });
}

bool isKept(Date moment, Date startOfToday, const QList<DateInterval> &unresolvableDays)
{
    // Everything from today on is kept, because today is not resolved by the walk.
    if (!(moment < startOfToday))
        return true;
    return std::any_of(unresolvableDays.begin(), unresolvableDays.end(),
        [&](const DateInterval &day) { return day.contains(moment); });
}

} // namespace

DailyScoreProgress DailyScoreProgress::resolvingPendingDays(
    const QList<Control> &controls, const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar) const
{
    DailyScoreProgress progress = *this;
    const QString today = QuorvaneDayKey::string(now, calendar);
    QList<DateInterval> unresolvableDays;

    if (!progress.observationStartedDayKey) {
        // On the first call there is no past day to walk, yet the discarding below still runs:
        // evidence from before the observation start would not be used.
        progress.observationStartedDayKey = today;
    } else {
        // Days are compared as strings, which relies on keys that sort in calendar order. Today is
        // excluded, so a start three days back gives three days to look at. A key without a
        // successor ends the walk.
        for (std::optional<QString> day = progress.observationStartedDayKey; day && *day < today;
             day = QuorvaneDayKey::next(*day, calendar)) {
            if (hasMacOSRecord(progress.records, *day) || progress.ineligibleDayKeys.contains(*day))
                continue;
            const QuorvaneDailyScoreRecordResolution resolution = resolveDailyScoreDay(*day, controls, dayRecords,
                progress.journeyEvents, progress.allowedSessionEvidence, now, now, calendar, true);
            switch (resolution.kind()) {
            case QuorvaneDailyScoreRecordResolution::Kind::Finalized:
                progress.records.append(*resolution.record());
                // Appending alone is not enough, because a day left unresolved earlier can be
                // scored after later days already have records. The stable sort keeps records of
                // the same day in their existing order.
                std::stable_sort(progress.records.begin(), progress.records.end(),
                    [](const QuorvaneDailyScoreRecord &a, const QuorvaneDailyScoreRecord &b) {
                        return a.dayKey < b.dayKey;
                    });
                break;
            case QuorvaneDailyScoreRecordResolution::Kind::IneligibleNoControls:
                progress.ineligibleDayKeys.append(*day);
                std::sort(progress.ineligibleDayKeys.begin(), progress.ineligibleDayKeys.end());
                break;
            case QuorvaneDailyScoreRecordResolution::Kind::Pending:
                // Returning here keeps what the walk has resolved so far but skips the discarding,
                // so this day's evidence is still there next time.
                if (resolution.pendingReason()->kind() == QuorvaneDailyScorePendingReason::Kind::IncompleteSource)
                    return progress;
                // Refused evidence or an unreadable day stays refused however long the walk waits. The day keeps its
                // evidence, so that it is scored once the cause is gone (its control deleted, say), and the days
                // after it go on.
                if (const std::optional<Date> date = QuorvaneDayKey::date(*day, calendar)) {
                    // A key that yields no interval has no evidence to protect, so it adds
                    // nothing.
                    if (const std::optional<DateInterval> interval
                        = QuorvaneScoreCalendar::dayInterval(*date, calendar))
                        unresolvableDays.append(*interval);
                }
                break;
            }
        }
    }

    const Date startOfToday = calendar.startOfDay(now);
    progress.journeyEvents.removeIf(
        [&](const QuorvaneJourneyEvent &event) { return !isKept(event.occurredAt, startOfToday, unresolvableDays); });
    // Sessions are judged by their start, just as resolveDailyScoreDay assigns them to a day, so a
    // kept day finds the same evidence again.
    progress.allowedSessionEvidence.removeIf([&](const QuorvaneAllowedSessionEvidence &evidence) {
        return !isKept(evidence.startedAt, startOfToday, unresolvableDays);
    });
    return progress;
}

} // namespace quorvane
