/*
 * Converts between moments and day-key text, and steps a key one day back or forward. Reading a
 * key splits it into three numbers, rolls them over into a real day and takes that day's first
 * moment in the calendar's time zone. Stepping goes through that moment, counts local days and
 * formats the result. Range checks before and after the date arithmetic turn input the calendar
 * cannot place into no value or, when formatting a moment, into the zero key.
 */
#include "quorvane-day-key.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace quorvane {

namespace {

// The calendar places moments within about 273,000 years of 1970. Inputs far beyond that are refused before any
// arithmetic, and resolved days are checked against the exact range afterwards.
constexpr std::int64_t maximumYear = 1000000;
constexpr std::int64_t maximumDayOffset = 1000000000;
constexpr double maximumUnixSeconds = 8.64e12;

// Reads ASCII digits after an optional plus sign. An empty piece, any other character or a number
// beyond 64 bits gives no value, so a result is never negative.
std::optional<std::int64_t> parsePiece(QStringView piece)
{
    QStringView digits = piece;
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar character : digits) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        const int digit = character.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined. The division rounds down,
        // so value * 10 + digit fits whenever this test lets it through.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Astronomical year numbering (year 0 is 1 BC) as the key shows it; QDate has no year 0.
int keyYear(const QDate &day)
{
    // QDate's year -1 is 1 BC and becomes 0 here, and -2 becomes -1.
    return day.year() < 0 ? day.year() + 1 : day.year();
}

std::optional<QDate> resolvedDay(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Upper bounds are enough here, because parsePiece gives no negative numbers.
    if (year > maximumYear || month > maximumYear || day > maximumDayOffset)
        return std::nullopt;
    // Both bounded above, so the month count fits easily.
    const std::int64_t months = year * 12 + (month - 1);
    std::int64_t resolvedYear = months / 12;
    std::int64_t resolvedMonth = months % 12;
    // C++ division truncates toward zero, so a negative remainder has to borrow a year: year 0
    // with month 0 gives months = -1, which becomes month index 11 of year -1.
    if (resolvedMonth < 0) {
        resolvedMonth += 12;
        resolvedYear -= 1;
    }
    if (resolvedYear > maximumYear || resolvedYear < -maximumYear)
        return std::nullopt;
    // The reverse of keyYear: year 0 becomes QDate's -1.
    const int qtYear = resolvedYear <= 0 ? static_cast<int>(resolvedYear) - 1 : static_cast<int>(resolvedYear);
    const QDate firstOfMonth(qtYear, static_cast<int>(resolvedMonth) + 1, 1);
    if (!firstOfMonth.isValid())
        return std::nullopt;
    // Counting from the first lets the day run past either end of the month: "2023-13-00" has
    // become 1 January 2024 by now, and adding -1 day gives 31 December 2023.
    const QDate result = firstOfMonth.addDays(day - 1);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace

namespace detail {

bool isWithinCalendarRange(Date date)
{
    const double unixSeconds = date.unixSeconds();
    return std::isfinite(unixSeconds) && unixSeconds >= -maximumUnixSeconds && unixSeconds <= maximumUnixSeconds;
}

QString dayKeyOf(const QDate &day)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    if (day.isValid()) {
        year = keyYear(day);
        month = day.month();
        dayOfMonth = day.day();
    }
    // The widths in the format are minimums, so a year above 9999 is printed in full. Three ints
    // of any size with their dashes fit in 48 bytes.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dayOfMonth);
    return QString::fromLatin1(text);
}

std::optional<QDate> localDayAfter(Date date, qint64 days, const Calendar &calendar)
{
    if (!isWithinCalendarRange(date) || days > maximumDayOffset || days < -maximumDayOffset)
        return std::nullopt;
    const QDate day = calendar.localDate(date).addDays(days);
    if (!day.isValid())
        return std::nullopt;
    // The day must also have a first moment within range, so that callers can turn it back into a
    // moment.
    const QDateTime start = day.startOfDay(calendar.timeZone());
    if (!start.isValid() || !isWithinCalendarRange(Date::fromDateTime(start)))
        return std::nullopt;
    return day;
}

} // namespace detail

QString QuorvaneDayKey::string(Date date, const Calendar &calendar)
{
    return detail::dayKeyOf(detail::isWithinCalendarRange(date) ? calendar.localDate(date) : QDate());
}

std::optional<Date> QuorvaneDayKey::date(QStringView key, const Calendar &calendar)
{
    const QList<QStringView> pieces = key.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    const auto year = parsePiece(pieces.at(0));
    const auto month = parsePiece(pieces.at(1));
    const auto day = parsePiece(pieces.at(2));
    if (!year || !month || !day)
        return std::nullopt;
    const auto resolved = resolvedDay(*year, *month, *day);
    if (!resolved)
        return std::nullopt;
    // The first moment of the day, which is not midnight where a time zone skips midnight.
    const QDateTime start = resolved->startOfDay(calendar.timeZone());
    if (!start.isValid() || !detail::isWithinCalendarRange(Date::fromDateTime(start)))
        return std::nullopt;
    return Date::fromDateTime(start);
}

std::optional<QString> QuorvaneDayKey::previous(QStringView key, const Calendar &calendar)
{
    // The key is resolved before stepping, so one that rolls over steps from the day it lands on:
    // the day before "2024-02-30" is "2024-02-29".
    const auto start = date(key, calendar);
    if (!start)
        return std::nullopt;
    const auto day = detail::localDayAfter(*start, -1, calendar);
    if (!day)
        return std::nullopt;
    return detail::dayKeyOf(*day);
}

std::optional<QString> QuorvaneDayKey::next(QStringView key, const Calendar &calendar)
{
    const auto start = date(key, calendar);
    if (!start)
        return std::nullopt;
    const auto day = detail::localDayAfter(*start, 1, calendar);
    if (!day)
        return std::nullopt;
    return detail::dayKeyOf(*day);
}

} // namespace quorvane
