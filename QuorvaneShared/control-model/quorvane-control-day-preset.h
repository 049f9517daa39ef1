#pragma once

#include "quorvane-weekday.h"

namespace quorvane {

/// The presets of the schedule editor. Never stored; the raw values only name the cases.
enum class QuorvaneControlDayPreset { EveryDay, Weekdays, Weekends, Custom };

template <> struct RawValueTable<QuorvaneControlDayPreset> {
    static constexpr std::array entries {
        std::pair {QuorvaneControlDayPreset::EveryDay, std::u16string_view(u"everyDay")},
        std::pair {QuorvaneControlDayPreset::Weekdays, std::u16string_view(u"weekdays")},
        std::pair {QuorvaneControlDayPreset::Weekends, std::u16string_view(u"weekends")},
        std::pair {QuorvaneControlDayPreset::Custom, std::u16string_view(u"custom")}};
};

[[nodiscard]] QString title(QuorvaneControlDayPreset preset);
/// The preset's days; empty for `Custom`, where the user picks them.
[[nodiscard]] QuorvaneWeekdaySet days(QuorvaneControlDayPreset preset);
/// The preset whose days are exactly `days`; `Custom` for any other set, the empty one included.
[[nodiscard]] QuorvaneControlDayPreset matchingDays(const QuorvaneWeekdaySet &days);

} // namespace quorvane
