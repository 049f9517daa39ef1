#pragma once

#include "berlin-test-values.h"
#include "qt-printers.h"
#include "test-values.h"

#include "control-model/record/control.h"

#include "foundation/calendar.h"
#include "foundation/json-coding.h"

#include "ledger/records/quorvane-daily-score-record.h"
#include "ledger/scoring/quorvane-daily-score-calculator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>

namespace quorvane {

namespace testing_support {

// Moments and identifiers that several runtime tests build alike.
/// A Wednesday.
inline const Date now = at(calendar, 2025, 3, 12, 14, 30);
inline const Date lastYear = at(calendar, 2024, 3, 1);
inline const QUuid controlID = firstID;
inline const QUuid requestID = uuid(u"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d");
inline const QUuid sessionID = requestID;
inline const QString userA = QStringLiteral("user-a");
inline const QString userB = QStringLiteral("user-b");
inline const QUuid controlAID = uuid(u"aaaaaaaa-1111-4111-8111-111111111111");
inline const QUuid controlBID = uuid(u"bbbbbbbb-2222-4222-8222-222222222222");

/// Some time a day behind `waitSeconds` of waiting, `stackCount` frictions before a session.
inline QuorvaneControlOpeningRule someTime(
    qint64 dayLimitMinutes, qint64 sessionMinutes, qint64 waitSeconds = 15, qint64 stackCount = 1)
{
    return QuorvaneControlOpeningRule::allowSomeTime(
        QuorvaneControlTimeLimitedAllowance::make(QuorvaneControlFrictionPreset::ShortWait, waitSeconds, std::nullopt,
            std::nullopt, stackCount, sessionMinutes, dayLimitMinutes));
}

/// An ongoing control in force every day, all day, over the given domains.
inline Control control(const QUuid &id, const QList<QString> &domains, QuorvaneControlOpeningRule rule, Date createdAt)
{
    Control made {.id = id,
        .createdAt = createdAt,
        .name = QStringLiteral("Control"),
        .duration = QuorvaneControlLifetime::FromNowOn,
        .schedule = QuorvaneControlSchedule::everyDay(),
        .openingRule = std::move(rule),
        .unlockMethod = QuorvaneOverrideMethod::PartnerCode};
    for (const QString &domain : domains)
        made.sites.append(WebsiteTarget::fromDomain(domain));
    return made;
}

/// The error of `action`; none (and a test failure) when it throws nothing.
template <class ErrorType, class Action> std::optional<ErrorType> errorOf(Action &&action)
{
    try {
        action();
    } catch (const ErrorType &error) {
        return error;
    }
    ADD_FAILURE() << "no error thrown";
    return std::nullopt;
}

/// The score record of 2025-03-11 in Berlin for `input` and `aggregates`, updated and finalised at the given moments.
inline QuorvaneDailyScoreRecord march11ScoreRecord(const QuorvaneDailyScoreInput &input,
    QList<QuorvaneJourneyAggregate> aggregates, Date sourceUpdatedAt, Date finalizedAt)
{
    return QuorvaneDailyScoreRecord {.dayKey = QStringLiteral("2025-03-11"),
        .dayInterval = DateInterval {.start = at(calendar, 2025, 3, 11), .duration = 86400.0},
        .timeZoneIdentifier = QStringLiteral("Europe/Berlin"),
        .weekKey = QStringLiteral("2025-03-10"),
        .input = input,
        .result = QuorvaneDailyScoreCalculator::calculate(input),
        .journeyAggregates = std::move(aggregates),
        .sourceUpdatedAt = sourceUpdatedAt,
        .finalizedAt = finalizedAt};
}

} // namespace testing_support

} // namespace quorvane
