/*
 * Turns a number of seconds into short text in hours and minutes. The value is rounded to whole
 * minutes first and split afterwards; the style matters only from 60 minutes up.
 */
#include "menu-bar-daily-home-duration-text.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

qint64 roundedHalfAwayFromZero(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    // Casting a double outside the 64-bit range is undefined, so values are cut off a little
    // inside it, the true limit being about 9.22e18.
    if (rounded >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

QString menuBarDailyHomeDurationText(double seconds, MenuBarDailyHomeDurationStyle style)
{
    // Rounding before the split means that "60m" cannot appear: 3570 seconds are 59.5 minutes,
    // rounded to 60, and read "1h", or "1h 0m" as a total.
    const qint64 minutes = roundedHalfAwayFromZero(seconds / 60.0);
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    switch (style) {
    case MenuBarDailyHomeDurationStyle::Compact:
        return rest == 0 ? QString::number(hours) + u'h' : u"%1h %2m"_s.arg(hours).arg(rest);
    case MenuBarDailyHomeDurationStyle::Total:
        return u"%1h %2m"_s.arg(hours).arg(rest);
    case MenuBarDailyHomeDurationStyle::Axis:
        return rest == 0 ? QString::number(hours) + u'h' : u"%1h%2m"_s.arg(hours).arg(rest);
    }
    return {};
}

} // namespace quorvane
