#pragma once

#include "control-model/quorvane-control-time-window.h"
#include "foundation/raw-value-enum.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace quorvane {

/// The named daily windows the schedule editor offers, in the order it lists them.
enum class QuorvaneScheduleHoursPreset { AllDay, Morning, OfficeHours, Evening, LateEvening };

/// Never stored; the raw values only name the cases.
template <> struct RawValueTable<QuorvaneScheduleHoursPreset> {
    static constexpr std::array entries {
        std::pair {QuorvaneScheduleHoursPreset::AllDay, std::u16string_view(u"allDay")},
        std::pair {QuorvaneScheduleHoursPreset::Morning, std::u16string_view(u"morning")},
        std::pair {QuorvaneScheduleHoursPreset::OfficeHours, std::u16string_view(u"officeHours")},
        std::pair {QuorvaneScheduleHoursPreset::Evening, std::u16string_view(u"evening")},
        std::pair {QuorvaneScheduleHoursPreset::LateEvening, std::u16string_view(u"lateEvening")}};
};

/// None for `AllDay`, which has no window. Late evening ends at minute 1440, the following midnight.
[[nodiscard]] std::optional<QuorvaneControlTimeWindow> timeWindow(QuorvaneScheduleHoursPreset preset);
/// `AllDay` for no window, the timed preset with exactly the window's start and end, or none.
[[nodiscard]] std::optional<QuorvaneScheduleHoursPreset> matchingScheduleHoursPreset(
    const std::optional<QuorvaneControlTimeWindow> &window);
/// "All day", or the start and end times in the locale's short format joined by " to ". The default locale follows
/// the user's setting.
[[nodiscard]] QString displayText(QuorvaneScheduleHoursPreset preset, const QLocale &locale = QLocale());

} // namespace quorvane
