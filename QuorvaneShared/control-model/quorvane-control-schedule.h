#pragma once

#include "quorvane-control-time-window.h"
#include "quorvane-weekday.h"

#include <optional>

namespace quorvane {

/// When a control applies: on these days, all day or within a daily window.
struct QuorvaneControlSchedule {
    QuorvaneWeekdaySet days;
    /// Absent means all day.
    std::optional<QuorvaneControlTimeWindow> timeWindow;

    /// Some day chosen, and no window or a valid one.
    [[nodiscard]] bool isValid() const;
    /// Whether the control applies at `date`. The day is that of the moment itself, also for a window that runs
    /// past midnight.
    [[nodiscard]] bool isActive(Date date, const Calendar &calendar) const;

    /// All seven days, all day.
    [[nodiscard]] static const QuorvaneControlSchedule &everyDay();
    /// Monday to Friday, 09:00 to 17:00.
    [[nodiscard]] static const QuorvaneControlSchedule &weekdayWorkHours();

    friend bool operator==(const QuorvaneControlSchedule &, const QuorvaneControlSchedule &) = default;
};

void to_json(Json &json, const QuorvaneControlSchedule &schedule);
void from_json(const Json &json, QuorvaneControlSchedule &schedule);

} // namespace quorvane
