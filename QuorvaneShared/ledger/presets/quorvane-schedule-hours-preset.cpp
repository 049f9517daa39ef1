/*
 * Holds the table of preset windows and derives both the reverse lookup and the label from it, so
 * a changed window here also changes which windows match and what the label reads.
 */
#include "quorvane-schedule-hours-preset.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<QuorvaneControlTimeWindow> timeWindow(QuorvaneScheduleHoursPreset preset)
{
    switch (preset) {
    case QuorvaneScheduleHoursPreset::AllDay:
        return std::nullopt;
    case QuorvaneScheduleHoursPreset::Morning:
        // Minutes count from midnight: 360 is 06:00 and 540 is 09:00.
        return QuorvaneControlTimeWindow {.startMinutes = 360, .endMinutes = 540};
    case QuorvaneScheduleHoursPreset::OfficeHours:
        return QuorvaneControlTimeWindow {.startMinutes = 540, .endMinutes = 1020};
    case QuorvaneScheduleHoursPreset::Evening:
        return QuorvaneControlTimeWindow {.startMinutes = 1020, .endMinutes = 1320};
    case QuorvaneScheduleHoursPreset::LateEvening:
        // Starts at 21:00, an hour before Evening ends at 22:00, so these two presets overlap.
        return QuorvaneControlTimeWindow {.startMinutes = 1260, .endMinutes = 1440};
    }
    Q_UNREACHABLE();
}

std::optional<QuorvaneScheduleHoursPreset> matchingScheduleHoursPreset(
    const std::optional<QuorvaneControlTimeWindow> &window)
{
    if (!window)
        return QuorvaneScheduleHoursPreset::AllDay;
    for (const QuorvaneScheduleHoursPreset preset : allCases<QuorvaneScheduleHoursPreset>()) {
        // Compares optionals, so a present window cannot equal the empty one of `AllDay`; 540 to
        // 1020 finds `OfficeHours`, while 540 to 1000 finds nothing.
        if (timeWindow(preset) == window)
            return preset;
    }
    return std::nullopt;
}

QString displayText(QuorvaneScheduleHoursPreset preset, const QLocale &locale)
{
    const auto window = timeWindow(preset);
    if (!window)
        return u"All day"_s;
    return QuorvaneControlTimeWindow::timeLabel(window->startMinutes, locale) + u" to "_s
        + QuorvaneControlTimeWindow::timeLabel(window->endMinutes, locale);
}

} // namespace quorvane
