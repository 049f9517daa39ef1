#pragma once

#include "quorvane-control-streak-schedule.h"

#include "control-model/quorvane-control-lifetime.h"
#include "ledger/calendar/date-interval.h"

#include <QList>

#include <optional>

namespace quorvane {

/// What the controls' schedules alone say about a day.
enum class QuorvaneStreakDayQualification {
    /// Some control was scheduled within the day while it was in force.
    Controlled,
    /// A rest day: no control was scheduled, but one in force by the day's end is scheduled within the next eight days.
    Neutral,
    Missed
};

/// The schedule rules of the streak. All day arithmetic goes through the calendar passed in, so daylight-saving days
/// keep their real length.
class QuorvaneStreakSchedulePolicy final {
public:
    QuorvaneStreakSchedulePolicy() = delete;

    /// `day` is any moment within the day; missed without schedules.
    [[nodiscard]] static QuorvaneStreakDayQualification qualification(
        Date day, const QList<QuorvaneControlStreakSchedule> &schedules, const Calendar &calendar);
    /// Whether an occurrence of the schedule, anchored on this day or the day before, overlaps the day within the
    /// schedule's active period. The day before counts so that a window such as 22:00 to 02:00 covers the early
    /// hours of the next day.
    [[nodiscard]] static bool isActive(
        const QuorvaneControlStreakSchedule &schedule, Date day, const Calendar &calendar);
    /// The schedule's occurrence that starts on the day holding `anchorDay`: the whole day without a window, else
    /// from the window's start; a window whose end is not after its start runs into the next day (equal ends make
    /// 24 hours). None on a day that is not scheduled or that the calendar cannot form.
    [[nodiscard]] static std::optional<DateInterval> occurrenceInterval(
        const QuorvaneControlStreakSchedule &schedule, Date anchorDay, const Calendar &calendar);
    /// The end of a control's streak-active period: the distant future for a control without end, else its stored
    /// end or the end its lifetime gives, the creation time when there is neither. A 30-day control stays active to
    /// the end of its last day.
    [[nodiscard]] static Date activeUntil(
        QuorvaneControlLifetime lifetime, std::optional<Date> storedEndDate, Date createdAt, const Calendar &calendar);
};

} // namespace quorvane
