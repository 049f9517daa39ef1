#pragma once

#include "control-model/summary/quorvane-control-summary-input.h"

#include "control-model/quorvane-control-time-window.h"
#include "control-model/quorvane-weekday.h"

#include "foundation/calendar.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace quorvane {

/// The phrase that finishes "I'm locked out unless ", starting in lower case: "I wait 10 min", "there is no
/// way out". A long wait without minutes reads "I wait a long time".
[[nodiscard]] QString summaryPhrase(QuorvaneOverrideMethod method, std::optional<qint64> minutes);

/// Reads a control back to the user as one first-person sentence, with a bracketed placeholder for each choice
/// not made yet. Clock times and the end date follow the locale and the calendar's time zone; every other word is
/// fixed English, and numbers are plain decimals.
namespace QuorvaneControlTextBuilder {

/// "Ongoing", "For 1 week", "Until Mar 5", "Timed goal", "For 3 days"; "[until]" without a lifetime.
[[nodiscard]] QString durationPhrase(
    const QuorvaneControlSummaryInput &input, const QLocale &locale, const Calendar &calendar);
/// The schedule phrase, or "[schedule]" without a schedule.
[[nodiscard]] QString scheduleText(const QuorvaneControlSummaryInput &input, const QLocale &locale);
/// "every day all day", "MWF all day", "weekdays 9:00 AM-5:00 PM".
[[nodiscard]] QString schedulePhrase(
    const QuorvaneWeekdaySet &days, const std::optional<QuorvaneControlTimeWindow> &timeWindow, const QLocale &locale);
/// "every day", "weekdays", "weekends", or the days' letters Monday first ("MWF"); empty for no day.
[[nodiscard]] QString daysText(const QuorvaneWeekdaySet &days);
/// "15 min sessions", or "[X] min sessions".
[[nodiscard]] QString sessionsText(const QuorvaneControlSummaryInput &input);
/// "15 min", or "[X] min".
[[nodiscard]] QString sessionLengthText(const QuorvaneControlSummaryInput &input);
/// "60 min", or "[Y] min".
[[nodiscard]] QString dayLimitText(const QuorvaneControlSummaryInput &input);
/// The override's phrase, or "[unlock]".
[[nodiscard]] QString unlockText(const QuorvaneControlSummaryInput &input);
/// The abbreviated month and the day of the month in the locale's order ("Mar 5" in US English), in the
/// calendar's time zone; no year, no time.
[[nodiscard]] QString endDateLabel(Date date, const QLocale &locale, const Calendar &calendar);

/// The full sentence: lifetime, schedule, sites, then the allowance and the override.
[[nodiscard]] QString sentence(
    const QuorvaneControlSummaryInput &input, const QLocale &locale, const Calendar &calendar);
/// The shorter sentence that states the time allowance in one clause.
[[nodiscard]] QString limitSentence(
    const QuorvaneControlSummaryInput &input, const QLocale &locale, const Calendar &calendar);

} // namespace QuorvaneControlTextBuilder

} // namespace quorvane
