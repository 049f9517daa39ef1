/*
 * Builds complete daily score records from a formula version and a day key, for tests that need
 * realistic stored data. The key is turned into a Berlin date, from which the day interval and the
 * week key follow, and a fixed input is run through the real calculator, so the parts of a record
 * agree with each other.
 */
#pragma once

// Score records for the ledger tests: valid days in Berlin, scored by the calculator.

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/records/quorvane-daily-score-record.h"
#include "ledger/scoring/quorvane-daily-score-calculator.h"

#include <QTimeZone>

namespace quorvane::testing_samples {

inline const Calendar &berlin()
{
    // Built on the first call and shared by the later ones, so the returned reference stays valid
    // between calls.
    static const Calendar calendar {QTimeZone("Europe/Berlin")};
    return calendar;
}

/// The moment that ISO 8601 text names.
inline Date isoMoment(const char *iso8601)
{
    return parseIso8601(QString::fromLatin1(iso8601)).value();
}

/// The worked generation-3 example's evidence under `version`.
inline QuorvaneDailyScoreInput sampleInput(QuorvaneDailyScoreFormulaVersion version)
{
    return {.formulaVersion = version,
        .grantedSessionSeconds = 1800,
        .stoppedEarlySessionSeconds = 300,
        .allowanceSeconds = 3600,
        .startedSessionCount = 2,
        .availableSessionCount = 4.0,
        .shieldJourneyCount = 3,
        .breakerCount = 0,
        .backToBackTransitionCount = 4,
        .qualifyingBackToBackTransitionCount = 1,
        .controlCount = 2,
        .controlledTargetCount = 0};
}

inline QuorvaneDailyScoreRecord sampleRecord(
    QuorvaneDailyScoreFormulaVersion version, const QString &dayKey, double updatedAt = 800000000.25)
{
    // dayKey has to name a real day, since this optional and the one for the interval are
    // dereferenced directly.
    const Date start = *QuorvaneDayKey::date(dayKey, berlin());
    // Kept in a variable because the record stores the very input that its result is calculated
    // from.
    const QuorvaneDailyScoreInput input = sampleInput(version);
    return {.dayKey = dayKey,
        .dayInterval = *QuorvaneScoreCalendar::dayInterval(start, berlin()),
        .timeZoneIdentifier = QStringLiteral("Europe/Berlin"),
        .weekKey = QuorvaneScoreCalendar::weekKey(start, berlin()),
        .input = input,
        .result = QuorvaneDailyScoreCalculator::calculate(input),
        .journeyAggregates = {{.path = QuorvaneJourneyPath::Friction,
                                  .requestedCount = 3,
                                  .requirementCompletedCount = 2,
                                  .allowedSessionStartedCount = 2},
            {.path = QuorvaneJourneyPath::Breaker}},
        .sourceUpdatedAt = Date {updatedAt},
        .finalizedAt = Date {updatedAt}};
}

} // namespace quorvane::testing_samples
