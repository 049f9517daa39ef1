/*
 * Converts Date, which counts from 2001, to and from Unix seconds and QDateTime.
 */
#include "date.h"

#include <QTimeZone>

#include <cmath>

namespace quorvane {

Date Date::fromUnixSeconds(double seconds)
{
    return Date{seconds - unixEpochOffset};
}

Date Date::fromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return Date{};
    return fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

double Date::unixSeconds() const
{
    return m_seconds + unixEpochOffset;
}

QDateTime Date::toDateTime() const
{
    // Rounds because a plain cast would lose a millisecond whenever the product lands just below a
    // whole number.
    const auto milliseconds = static_cast<qint64>(std::llround(unixSeconds() * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
}

} // namespace quorvane
