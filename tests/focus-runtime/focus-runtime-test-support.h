#pragma once

#include "qt-printers.h"

#include "control-model/record/control.h"

#include "foundation/calendar.h"
#include "foundation/json-coding.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>

namespace quorvane {

inline void PrintTo(const Date &date, std::ostream *os)
{
    *os << formatIso8601(date, 3).toStdString() << " (" << date.secondsSinceReference() << ")";
}

namespace testing_support {

inline Calendar berlin()
{
    return Calendar {QTimeZone(QByteArrayLiteral("Europe/Berlin"))};
}

/// A wall-clock moment in the calendar; fails the test when the reading is not a real moment.
inline Date at(const Calendar &calendar, int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    const std::optional<Date> date = calendar.date(year, month, day, hour, minute, second);
    EXPECT_TRUE(date.has_value()) << year << '-' << month << '-' << day << ' ' << hour << ':' << minute;
    return date.value_or(Date {});
}

inline QUuid uuid(QStringView text)
{
    const QUuid id = QUuid::fromString(text);
    EXPECT_FALSE(id.isNull()) << text.toString().toStdString();
    return id;
}

inline Json json(std::string_view text)
{
    return parseJson(text);
}

/// The document as a plain value, for comparisons where key order carries no meaning.
inline nlohmann::json unordered(const Json &value)
{
    return nlohmann::json::parse(dumpJson(value));
}

inline nlohmann::json unorderedText(std::string_view text)
{
    return nlohmann::json::parse(text);
}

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

} // namespace testing_support

} // namespace quorvane
