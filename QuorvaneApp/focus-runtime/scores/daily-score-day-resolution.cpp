/*
 * Scores one day from the stored controls, day records, journey events and session evidence. It
 * settles the day's interval, keeps the controls active at its last second, narrows the evidence
 * to that day and those controls, and hands the resulting sums to the calculator. Each stage can
 * end the resolution early as pending or ineligible, so the later ones can rely on a valid
 * interval and at least one active control. The provisional score takes the same path with the
 * finalizing checks switched off.
 */
#include "daily-score-day-resolution.h"

#include "control-model/quorvane-control-lifetime-policy.h"
#include "foundation/json-coding.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/evidence/quorvane-back-to-back-calculator.h"
#include "ledger/evidence/quorvane-journey-aggregator.h"
#include "ledger/runtime/quorvane-session-usage-calculator.h"
#include "ledger/scoring/quorvane-daily-score-calculator.h"
#include "ledger/scoring/quorvane-session-availability-calculator.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

/// Stored limits and counts may be anything; sums pinned at the 64-bit limits keep the arithmetic defined, and the
/// calculator judges what such values mean.
std::int64_t pinnedSum(std::int64_t a, __int128 b)
{
    // The sum is formed in 128 bits and clamped before it is narrowed: the 64-bit maximum plus 60
    // stays at the maximum instead of overflowing.
    return static_cast<std::int64_t>(std::clamp<__int128>(static_cast<__int128>(a) + b,
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
}

bool isScheduledOn(const Control &control, int weekdayNumber)
{
    // A number that matches no weekday counts as not scheduled.
    const std::optional<QuorvaneWeekday> weekday = fromRawValue<QuorvaneWeekday>(weekdayNumber);
    return weekday && control.schedule.days.contains(*weekday);
}

} // namespace

QuorvaneDailyScoreRecordResolution resolveDailyScoreDay(const QString &dayKey, const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, const QList<QuorvaneJourneyEvent> &journeyEvents,
    const QList<QuorvaneAllowedSessionEvidence> &allowedSessionEvidence, Date now, Date finalizedAt,
    const Calendar &calendar, bool finalizing)
{
    const std::optional<Date> dayDate = QuorvaneDayKey::date(dayKey, calendar);
    const std::optional<DateInterval> interval
        = dayDate ? QuorvaneScoreCalendar::dayInterval(*dayDate, calendar) : std::nullopt;
    // An unreadable key gives no date and therefore no interval, so this one test covers both
    // failures and makes the later uses of dayDate valid.
    if (!interval)
        return QuorvaneDailyScoreRecordResolution::pending(QuorvaneDailyScorePendingReason::invalidDayKey());
    // The end itself belongs to the next day, so for a day ending at midnight 23:59:59 is still
    // too early and 00:00:00 is enough.
    if (finalizing && now < interval->end())
        return QuorvaneDailyScoreRecordResolution::pending(QuorvaneDailyScorePendingReason::incompleteSource());

    // Activity is judged at this single moment. A control no longer active by then takes its whole
    // day's events and sessions out of the score, because the filters below go by activeIDs.
    const Date lastSecond = interval->end().addingSeconds(-1.0);
    QList<Control> active;
    QSet<QUuid> activeIDs;
    for (const Control &control : controls) {
        if (QuorvaneControlLifetimePolicy::isActive(lastSecond, control.duration, control.durationEndDate,
                control.createdAt, control.fixedDuration, calendar)) {
            active.append(control);
            activeIDs.insert(control.id);
        }
    }
    if (active.isEmpty())
        return QuorvaneDailyScoreRecordResolution::ineligibleNoControls();

    QList<QuorvaneAllowedSessionEvidence> dayEvidence;
    for (const QuorvaneAllowedSessionEvidence &evidence : allowedSessionEvidence) {
        // A session belongs to the day it started in. One that runs past midnight is handed on
        // whole with that day and is not split.
        if (interval->contains(evidence.startedAt) && activeIDs.contains(evidence.controlID))
            dayEvidence.append(evidence);
    }
    QList<QuorvaneJourneyEvent> dayEvents;
    for (const QuorvaneJourneyEvent &event : journeyEvents) {
        if (interval->contains(event.occurredAt) && activeIDs.contains(event.controlID))
            dayEvents.append(event);
    }

    const int weekday = calendar.weekday(*dayDate);
    // These pointers refer to elements of active, so that list must not be changed from here on.
    // Iterating it through as_const also keeps the loop from detaching it.
    QList<const Control *> limited;
    QSet<QUuid> limitedIDs;
    for (const Control &control : std::as_const(active)) {
        if (control.openingRule.allowance() && isScheduledOn(control, weekday)) {
            limited.append(&control);
            limitedIDs.insert(control.id);
        }
    }

    QList<QuorvaneJourneyEvent> limitedEvents;
    QSet<QUuid> startedJourneys;
    for (const QuorvaneJourneyEvent &event : std::as_const(dayEvents)) {
        if (limitedIDs.contains(event.controlID))
            limitedEvents.append(event);
        // Started journeys are collected for all active controls; the limitedIDs test on the
        // sessions below narrows them again.
        if (event.path == QuorvaneJourneyPath::Friction && event.stage == QuorvaneJourneyStage::AllowedSessionStarted)
            startedJourneys.insert(event.journeyID);
    }
    const QuorvaneJourneyAggregate frictionAggregate
        = QuorvaneJourneyAggregator::aggregate(limitedEvents, QuorvaneJourneyPath::Friction);

    QList<QuorvaneAllowedSessionEvidence> frictionSessions;
    for (const QuorvaneAllowedSessionEvidence &evidence : std::as_const(dayEvidence)) {
        // A session's evidence id is matched with the id of the journey that started it. A session
        // without a friction start on this day, such as one opened through an override, does not
        // count towards granted time.
        if (limitedIDs.contains(evidence.controlID) && startedJourneys.contains(evidence.id))
            frictionSessions.append(evidence);
    }

    QuorvaneSessionUsageEvidence sessionUsage;
    QuorvaneBackToBackEvidence backToBack;
    try {
        // Usage is measured over friction sessions of limited controls, while back-to-back
        // transitions are looked for among the day's sessions of every active control.
        sessionUsage = QuorvaneSessionUsageCalculator::usageEvidence(frictionSessions);
        backToBack = QuorvaneBackToBackCalculator::evidence(dayEvidence);
    } catch (const QuorvaneDailyScoreCalculationError &error) {
        return QuorvaneDailyScoreRecordResolution::pending(QuorvaneDailyScorePendingReason::invalidEvidence(error));
    }
    // Only the friction sessions can hold the day back, since the time of the others does not
    // enter the usage sums. Evidence the calculators refuse is reported before this check.
    if (finalizing && QuorvaneSessionUsageCalculator::hasRunningSession(frictionSessions, now))
        return QuorvaneDailyScoreRecordResolution::pending(QuorvaneDailyScorePendingReason::incompleteSource());

    // The control count covers all active controls, not just the limited ones. Allowance,
    // available sessions and breakers are missing here because the loops below add them up.
    QuorvaneDailyScoreInput input {.formulaVersion = QuorvaneDailyScoreFormulaVersion::MacOSV3,
        .grantedSessionSeconds = sessionUsage.grantedSessionSeconds,
        .stoppedEarlySessionSeconds = sessionUsage.stoppedEarlySessionSeconds,
        .startedSessionCount = frictionAggregate.allowedSessionStartedCount,
        .shieldJourneyCount = frictionAggregate.requestedCount,
        .backToBackTransitionCount = backToBack.transitionCount,
        .qualifyingBackToBackTransitionCount = backToBack.qualifyingTransitionCount,
        .controlCount = active.size(),
        .controlledTargetCount = 0};
    for (const Control *control : std::as_const(limited)) {
        const auto *allowance = control->openingRule.allowance();
        // Minutes are widened before the multiplication so that a huge stored limit cannot
        // overflow. Limits of 30 and 45 minutes add 1800 and 2700, which makes 4500 seconds.
        input.allowanceSeconds
            = pinnedSum(input.allowanceSeconds, static_cast<__int128>(allowance->dayLimitMinutes) * 60);
        input.availableSessionCount += QuorvaneSessionAvailabilityCalculator::availableSessionCount(
            allowance->dayLimitMinutes, allowance->sessionMinutes);
    }
    for (const DayRecord &record : dayRecords) {
        // Over-limit unlocks count for every active control, including those without an allowance
        // or not scheduled today.
        if (record.dayKey == dayKey && activeIDs.contains(record.controlID))
            input.breakerCount = pinnedSum(input.breakerCount, record.overLimitUnlockCount);
    }

    QuorvaneDailyScoreResult result;
    try {
        result = QuorvaneDailyScoreCalculator::calculate(input);
    } catch (const QuorvaneDailyScoreCalculationError &error) {
        // This case is a final answer about the day, so it must not come back as pending, which
        // would have the day tried again.
        if (error.errorCase() == QuorvaneDailyScoreCalculationError::Case::IneligibleNoControls)
            return QuorvaneDailyScoreRecordResolution::ineligibleNoControls();
        return QuorvaneDailyScoreRecordResolution::pending(QuorvaneDailyScorePendingReason::invalidEvidence(error));
    }

    // The stored aggregates are built from the events of all active controls, so their counts can
    // be higher than those in input, which cover limited controls only. The record has this form
    // for a provisional score too.
    return QuorvaneDailyScoreRecordResolution::finalized(QuorvaneDailyScoreRecord {.dayKey = dayKey,
        .dayInterval = *interval,
        .timeZoneIdentifier = QString::fromUtf8(calendar.timeZone().id()),
        .weekKey = QuorvaneScoreCalendar::weekKey(*dayDate, calendar),
        .input = input,
        .result = result,
        .journeyAggregates = {QuorvaneJourneyAggregator::aggregate(dayEvents, QuorvaneJourneyPath::Friction),
            QuorvaneJourneyAggregator::aggregate(dayEvents, QuorvaneJourneyPath::Breaker)},
        .sourceUpdatedAt = now,
        .finalizedAt = finalizedAt});
}

std::optional<QuorvaneDailyScoreResult> provisionalDailyScore(const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, const QList<QuorvaneJourneyEvent> &journeyEvents,
    const QList<QuorvaneAllowedSessionEvidence> &allowedSessionEvidence, Date date, const Calendar &calendar)
{
    // The date serves as day, evaluation moment and finalizing moment at once. Passing false skips
    // the tests for the day's end and for running sessions.
    const QuorvaneDailyScoreRecordResolution resolution = resolveDailyScoreDay(QuorvaneDayKey::string(date, calendar),
        controls, dayRecords, journeyEvents, allowedSessionEvidence, date, date, calendar, false);
    if (const QuorvaneDailyScoreRecord *record = resolution.record())
        return record->result;
    return std::nullopt;
}

} // namespace quorvane
