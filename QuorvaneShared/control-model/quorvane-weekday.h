#pragma once

#include "foundation/raw-value-enum.h"

#include <QObject>
#include <QString>

#include <set>

namespace quorvane {

namespace QuorvaneWeekdays {
Q_NAMESPACE

/// Declared Monday first, which is the all-cases order; the raw value is the calendar's weekday number
/// (1 = Sunday). A weekday from a number is `fromRawValue<QuorvaneWeekday>(number)`.
enum class QuorvaneWeekday { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
Q_ENUM_NS(QuorvaneWeekday)

} // namespace QuorvaneWeekdays

using QuorvaneWeekday = QuorvaneWeekdays::QuorvaneWeekday;

/// Ordered Monday first, so day lists and stored arrays always come out in the same order.
using QuorvaneWeekdaySet = std::set<QuorvaneWeekday>;

template <> struct RawValueTable<QuorvaneWeekday> {
    static constexpr std::array entries {std::pair {QuorvaneWeekday::Monday, 2},
        std::pair {QuorvaneWeekday::Tuesday, 3}, std::pair {QuorvaneWeekday::Wednesday, 4},
        std::pair {QuorvaneWeekday::Thursday, 5}, std::pair {QuorvaneWeekday::Friday, 6},
        std::pair {QuorvaneWeekday::Saturday, 7}, std::pair {QuorvaneWeekday::Sunday, 1}};
};

/// The one-character label of day lists ("M", "T", "W", "T", "F", "S", "S").
[[nodiscard]] QString letter(QuorvaneWeekday weekday);

} // namespace quorvane
