#pragma once

#include "date.h"

#include <QDate>
#include <QTimeZone>

#include <optional>

namespace quorvane {

enum class CalendarUnit { Second, Minute, Hour, Day, Week, Month, Year };

/// The wall-clock reading of a moment in a calendar's time zone. `weekday` runs 1 = Sunday ... 7 = Saturday.
struct DateComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;

    friend bool operator==(const DateComponents &, const DateComponents &) = default;
};

/// Gregorian calendar in one time zone. Passed in wherever days matter, so tests can pin the zone.
class Calendar {
public:
    explicit Calendar(QTimeZone timeZone);
    [[nodiscard]] static Calendar system();

    [[nodiscard]] QTimeZone timeZone() const { return m_timeZone; }

    [[nodiscard]] DateComponents components(Date date) const;
    [[nodiscard]] QDate localDate(Date date) const;
    /// 1 = Sunday ... 7 = Saturday.
    [[nodiscard]] int weekday(Date date) const;
    [[nodiscard]] int hour(Date date) const;
    [[nodiscard]] int minute(Date date) const;
    /// Whole minutes since the local midnight, 0 ... 1439.
    [[nodiscard]] int minuteOfDay(Date date) const;

    [[nodiscard]] Date startOfDay(Date date) const;
    [[nodiscard]] Date startOfDay(QDate day) const;
    /// Seconds from this day's start to the next day's: 86,400, or 82,800 / 90,000 across a DST change.
    [[nodiscard]] TimeInterval dayLength(Date date) const;
    /// Start of the Monday-keyed week that holds `date`.
    [[nodiscard]] Date startOfWeek(Date date) const;
    [[nodiscard]] bool isSameDay(Date a, Date b) const;
    /// Calendar days from the day of `from` to the day of `to`; negative when `to` is earlier.
    [[nodiscard]] qint64 daysBetween(Date from, Date to) const;

    /// The moment at a wall-clock reading; no value when the fields do not name a real date.
    [[nodiscard]] std::optional<Date> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    /// Adds calendar units without wrapping: days, weeks, months and years keep the wall-clock time (a month
    /// end clamps to the shorter month's last day); hours, minutes and seconds are elapsed time. No value when
    /// the result leaves the calendar's range.
    [[nodiscard]] std::optional<Date> adding(CalendarUnit unit, qint64 value, Date date) const;

private:
    [[nodiscard]] QDateTime local(Date date) const;
    QTimeZone m_timeZone;
};

} // namespace quorvane
