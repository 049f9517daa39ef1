/*
 * Bounds, labels, hashes and stores a count of calendar units, and turns preset lifetimes into
 * such durations. The largest count feeds the range, the range feeds validity, and validity gates
 * the end date. Labels and JSON skip that check, so an out-of-range count still loads and displays
 * but yields no end date.
 */
#include "quorvane-fixed-duration.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

qint64 QuorvaneFixedDuration::largestCount(Unit unit)
{
    // Without a default case, a compiler that warns about unhandled enumerators can point here
    // when a unit is added. A value outside the enumeration would reach Q_UNREACHABLE, which is
    // undefined behaviour in release builds.
    switch (unit) {
    case Unit::Hours:
        return 24;
    case Unit::Days:
        return 30;
    case Unit::Weeks:
        return 8;
    case Unit::Months:
        return 6;
    }
    Q_UNREACHABLE();
}

QuorvaneFixedDuration::CountRange QuorvaneFixedDuration::countRange(Unit unit)
{
    return CountRange {.lowerBound = 1, .upperBound = largestCount(unit)};
}

CalendarUnit QuorvaneFixedDuration::calendarUnit(Unit unit)
{
    switch (unit) {
    case Unit::Hours:
        return CalendarUnit::Hour;
    case Unit::Days:
        return CalendarUnit::Day;
    case Unit::Weeks:
        return CalendarUnit::Week;
    case Unit::Months:
        return CalendarUnit::Month;
    }
    Q_UNREACHABLE();
}

QString QuorvaneFixedDuration::unitLabel(qint64 count, Unit unit)
{
    // The stored raw values double as the displayed plurals, and dropping the last character gives
    // the singular: "weeks" becomes "week". A raw value that doesn't end in a plain "s" would
    // break this.
    const QString plural = rawValue(unit);
    return count == 1 ? plural.chopped(1) : plural;
}

bool QuorvaneFixedDuration::isValid() const
{
    return countRange(unit).contains(count);
}

bool QuorvaneFixedDuration::isAtMostOneDay() const
{
    // Validity is not consulted: 0 hours gives true, while 2 days or 1 week gives false.
    return unit == Unit::Hours || (unit == Unit::Days && count == 1);
}

std::optional<Date> QuorvaneFixedDuration::endDate(Date start, const Calendar &calendar) const
{
    if (!isValid())
        return std::nullopt;
    // The calendar does the arithmetic, so a month is passed on as a month and not turned into a
    // number of days here.
    return calendar.adding(calendarUnit(unit), count, start);
}

QString QuorvaneFixedDuration::label() const
{
    return QString::number(count) + u' ' + unitLabel(count, unit);
}

QString QuorvaneFixedDuration::summaryTitle() const
{
    return u"For "_s + label();
}

size_t qHash(const QuorvaneFixedDuration &duration, size_t seed)
{
    // Covers the same two fields as equality, so equal durations hash alike. 24 hours and 1 day
    // are different values under both.
    return qHashMulti(seed, duration.count, static_cast<int>(duration.unit));
}

std::optional<QuorvaneFixedDuration> fixedDuration(QuorvaneControlLifetime lifetime)
{
    using Unit = QuorvaneFixedDuration::Unit;
    switch (lifetime) {
    case QuorvaneControlLifetime::Next1Hour:
        return QuorvaneFixedDuration {.count = 1, .unit = Unit::Hours};
    case QuorvaneControlLifetime::Next4Hours:
        return QuorvaneFixedDuration {.count = 4, .unit = Unit::Hours};
    case QuorvaneControlLifetime::Next8Hours:
        return QuorvaneFixedDuration {.count = 8, .unit = Unit::Hours};
    case QuorvaneControlLifetime::Next1Day:
        return QuorvaneFixedDuration {.count = 1, .unit = Unit::Days};
    case QuorvaneControlLifetime::Next1Week:
        return QuorvaneFixedDuration {.count = 1, .unit = Unit::Weeks};
    case QuorvaneControlLifetime::Next1Month:
        return QuorvaneFixedDuration {.count = 1, .unit = Unit::Months};
    case QuorvaneControlLifetime::FromNowOn:
    // Yields none although 30 days would be a valid duration, so callers must handle this preset
    // themselves.
    case QuorvaneControlLifetime::Next30Days:
    case QuorvaneControlLifetime::CustomDuration:
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

void to_json(Json &json, const QuorvaneFixedDuration &duration)
{
    json = Json::object();
    encode(json, "count", duration.count);
    encode(json, "unit", duration.unit);
}

void from_json(const Json &json, QuorvaneFixedDuration &duration)
{
    requireObject(json);
    duration = QuorvaneFixedDuration {
        .count = decode<qint64>(json, "count"), .unit = decode<QuorvaneFixedDuration::Unit>(json, "unit")};
}

} // namespace quorvane
