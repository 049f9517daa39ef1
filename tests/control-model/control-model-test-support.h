#pragma once

#include "qt-printers.h"

#include "foundation/calendar.h"
#include "foundation/json-coding.h"

#include <gtest/gtest.h>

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

inline Json json(std::string_view text)
{
    return parseJson(text);
}

/// The error of decoding `text` as `T`; none (and a test failure) when it decodes.
template <class T> std::optional<DecodingError> decodingError(std::string_view text)
{
    try {
        (void)decodeValue<T>(parseJson(text));
    } catch (const DecodingError &error) {
        return error;
    }
    ADD_FAILURE() << "decoded without error: " << text;
    return std::nullopt;
}

} // namespace testing_support

} // namespace quorvane
