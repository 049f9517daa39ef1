#pragma once

#include "date-interval.h"

#include "foundation/calendar.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// Days and Monday-keyed weeks of the daily score, in the calendar the caller passes.
class QuorvaneScoreCalendar final {
public:
    QuorvaneScoreCalendar() = delete;

    /// From the start of the day holding `date` to the start of the next: 82,800 or 90,000 seconds across a
    /// daylight-saving change. No value when the calendar cannot form the next day.
    [[nodiscard]] static std::optional<DateInterval> dayInterval(Date date, const Calendar &calendar);
    /// The day key of the Monday that starts the week holding `date`, whatever weekday the locale starts weeks on.
    [[nodiscard]] static QString weekKey(Date date, const Calendar &calendar);
    /// The latest of `dates`; the first of equal dates.
    [[nodiscard]] static std::optional<Date> latestDate(const QList<Date> &dates);
};

} // namespace quorvane
