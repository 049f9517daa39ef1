/*
 * Answers whether a control applies at a moment by testing the weekday first and the optional
 * daily window second, both through the caller's calendar. It also supplies two shared ready-made
 * schedules and the JSON form.
 */
#include "quorvane-control-schedule.h"

#include "foundation/json-coding.h"
#include "quorvane-control-day-preset.h"

namespace quorvane {

bool QuorvaneControlSchedule::isValid() const
{
    return !days.empty() && (!timeWindow || timeWindow->isValid());
}

bool QuorvaneControlSchedule::isActive(Date date, const Calendar &calendar) const
{
    // A calendar number that maps to no weekday makes the schedule inactive.
    const std::optional<QuorvaneWeekday> weekday = fromRawValue<QuorvaneWeekday>(calendar.weekday(date));
    if (!weekday || !days.contains(*weekday))
        return false;
    // With only Monday chosen and a window from 1320 to 120, Monday 01:00 and 23:00 are active but
    // Tuesday 01:00 is not.
    return !timeWindow || timeWindow->contains(date, calendar);
}

const QuorvaneControlSchedule &QuorvaneControlSchedule::everyDay()
{
    // Built once on the first call; callers share this one constant object by reference.
    static const QuorvaneControlSchedule schedule {
        .days = quorvane::days(QuorvaneControlDayPreset::EveryDay), .timeWindow = {}};
    return schedule;
}

const QuorvaneControlSchedule &QuorvaneControlSchedule::weekdayWorkHours()
{
    // Minutes count from midnight: 9 × 60 = 540 and 17 × 60 = 1020.
    static const QuorvaneControlSchedule schedule {.days = quorvane::days(QuorvaneControlDayPreset::Weekdays),
        .timeWindow = QuorvaneControlTimeWindow {.startMinutes = 540, .endMinutes = 1020}};
    return schedule;
}

void to_json(Json &json, const QuorvaneControlSchedule &schedule)
{
    json = Json::object();
    encode(json, "days", QList<QuorvaneWeekday>(schedule.days.cbegin(), schedule.days.cend()));
    encodeOptional(json, "timeWindow", schedule.timeWindow);
}

void from_json(const Json &json, QuorvaneControlSchedule &schedule)
{
    requireObject(json);
    // Validity is not checked on reading, so an empty day list loads as a schedule that is never
    // active.
    const auto days = decode<QList<QuorvaneWeekday>>(json, "days");
    schedule = QuorvaneControlSchedule {.days = QuorvaneWeekdaySet(days.cbegin(), days.cend()),
        .timeWindow = decodeOptional<QuorvaneControlTimeWindow>(json, "timeWindow")};
}

} // namespace quorvane
