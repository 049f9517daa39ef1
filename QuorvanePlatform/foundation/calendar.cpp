#include "calendar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {
constexpr qint64 secondsPerMinute = 60;
constexpr qint64 secondsPerHour = 3600;
// QDate covers far more than this; the bound keeps every conversion to milliseconds exact and in range.
constexpr qint64 maximumDayOffset = 3650000;
// About 273,000 years either side of 1970; stored dates beyond it are clamped before any integer conversion.
constexpr double maximumMilliseconds = 8.64e15;
} // namespace

Calendar::Calendar(QTimeZone timeZone)
    : m_timeZone(timeZone.isValid() ? std::move(timeZone) : QTimeZone::utc())
{
}

Calendar Calendar::system()
{
    return Calendar{QTimeZone::systemTimeZone()};
}

QDateTime Calendar::local(Date date) const
{
    // Floor to the millisecond so that a moment never reads as the next second or day.
    double milliseconds = std::floor(date.unixSeconds() * 1000.0);
    milliseconds = std::isnan(milliseconds) ? 0.0 : std::clamp(milliseconds, -maximumMilliseconds, maximumMilliseconds);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(milliseconds), m_timeZone);
}

DateComponents Calendar::components(Date date) const
{
    const QDateTime dateTime = local(date);
    const QDate day = dateTime.date();
    const QTime time = dateTime.time();
    return DateComponents{.year = day.year(),
                          .month = day.month(),
                          .day = day.day(),
                          .hour = time.hour(),
                          .minute = time.minute(),
                          .second = time.second(),
                          .weekday = day.dayOfWeek() % 7 + 1};
}

QDate Calendar::localDate(Date date) const
{
    return local(date).date();
}

int Calendar::weekday(Date date) const
{
    return localDate(date).dayOfWeek() % 7 + 1;
}

int Calendar::hour(Date date) const
{
    return local(date).time().hour();
}

int Calendar::minute(Date date) const
{
    return local(date).time().minute();
}

int Calendar::minuteOfDay(Date date) const
{
    const QTime time = local(date).time();
    return time.hour() * 60 + time.minute();
}

Date Calendar::startOfDay(QDate day) const
{
    return Date::fromDateTime(day.startOfDay(m_timeZone));
}

Date Calendar::startOfDay(Date date) const
{
    return startOfDay(localDate(date));
}

TimeInterval Calendar::dayLength(Date date) const
{
    const QDate day = localDate(date);
    return startOfDay(day.addDays(1)).secondsSince(startOfDay(day));
}

Date Calendar::startOfWeek(Date date) const
{
    const QDate day = localDate(date);
    return startOfDay(day.addDays(1 - day.dayOfWeek()));
}

bool Calendar::isSameDay(Date a, Date b) const
{
    return localDate(a) == localDate(b);
}

qint64 Calendar::daysBetween(Date from, Date to) const
{
    return localDate(from).daysTo(localDate(to));
}

std::optional<Date> Calendar::date(int year, int month, int day, int hour, int minute, int second) const
{
    const QDate calendarDay(year, month, day);
    const QTime time(hour, minute, second);
    if (!calendarDay.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime dateTime(calendarDay, time, m_timeZone);
    if (!dateTime.isValid())
        return std::nullopt;
    return Date::fromDateTime(dateTime);
}

std::optional<Date> Calendar::adding(CalendarUnit unit, qint64 value, Date date) const
{
    if (!std::isfinite(date.secondsSinceReference()) || std::abs(date.unixSeconds() * 1000.0) > maximumMilliseconds)
        return std::nullopt;
    const auto addElapsed = [&](qint64 unitSeconds) -> std::optional<Date> {
        const qint64 limit = std::numeric_limits<qint64>::max() / unitSeconds;
        if (value > limit || value < -limit)
            return std::nullopt;
        return date.addingSeconds(static_cast<double>(value * unitSeconds));
    };
    switch (unit) {
    case CalendarUnit::Second:
        return addElapsed(1);
    case CalendarUnit::Minute:
        return addElapsed(secondsPerMinute);
    case CalendarUnit::Hour:
        return addElapsed(secondsPerHour);
    case CalendarUnit::Day:
    case CalendarUnit::Week:
    case CalendarUnit::Month:
    case CalendarUnit::Year:
        break;
    }

    const qint64 perUnitDays = unit == CalendarUnit::Day ? 1 : unit == CalendarUnit::Week ? 7 : unit == CalendarUnit::Month ? 31 : 366;
    if (value > maximumDayOffset / perUnitDays || value < -maximumDayOffset / perUnitDays)
        return std::nullopt;

    const QDateTime start = local(date);
    QDateTime end;
    switch (unit) {
    case CalendarUnit::Day:
        end = start.addDays(value);
        break;
    case CalendarUnit::Week:
        end = start.addDays(value * 7);
        break;
    case CalendarUnit::Month:
        end = start.addMonths(static_cast<int>(value));
        break;
    case CalendarUnit::Year:
        end = start.addYears(static_cast<int>(value));
        break;
    default:
        break;
    }
    if (!end.isValid())
        return std::nullopt;
    // Shift the original moment by the wall-clock difference so that its sub-millisecond part survives.
    const qint64 shiftMilliseconds = end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch();
    return date.addingSeconds(static_cast<double>(shiftMilliseconds) / 1000.0);
}

} // namespace quorvane
