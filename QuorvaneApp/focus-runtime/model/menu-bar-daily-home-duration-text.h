#pragma once

#include <QString>

namespace quorvane {

/// How the dashboard writes a number of seconds as whole minutes (rounded half away from zero) and hours.
enum class MenuBarDailyHomeDurationStyle {
    /// 0m, 45m, 2h, 1h 30m: a zero rest is left out.
    Compact,
    /// 0m, 45m, 1h 0m, 1h 30m: the minutes are always written (the usage card's header total).
    Total,
    /// 0m, 45m, 2h, 1h30m: as compact without the space (the trend's value axis).
    Axis,
};

/// Plain decimal digits without grouping, whatever the locale.
[[nodiscard]] QString menuBarDailyHomeDurationText(double seconds, MenuBarDailyHomeDurationStyle style);

/// `value` rounded to the nearest integer, halves away from zero; saturates instead of overflowing.
[[nodiscard]] qint64 roundedHalfAwayFromZero(double value);

} // namespace quorvane
