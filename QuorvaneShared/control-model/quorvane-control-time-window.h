#pragma once

#include "foundation/calendar.h"
#include "foundation/json-forward.h"

#include <QLocale>
#include <QString>

namespace quorvane {

/// A daily window in whole minutes after midnight; 1440 is the following midnight. A window that ends before
/// it starts runs past midnight. Stored values are never corrected: an invalid window is used as it stands.
struct QuorvaneControlTimeWindow {
    qint64 startMinutes = 0;
    qint64 endMinutes = 0;

    /// 0 ≤ start ≤ 1439, 1 ≤ end ≤ 1440 and start ≠ end.
    [[nodiscard]] bool isValid() const;
    /// Whether the minute of `date` in the calendar's time zone falls in the window; a window whose start equals
    /// its end contains every minute.
    [[nodiscard]] bool contains(Date date, const Calendar &calendar) const;
    /// The wall-clock time of a minute of the day in the locale's short time format, whatever the user's time zone.
    [[nodiscard]] static QString timeLabel(qint64 minutes, const QLocale &locale);
    /// Start and end labels joined by "-" without spaces.
    [[nodiscard]] QString rangeLabel(const QLocale &locale) const;

    friend bool operator==(const QuorvaneControlTimeWindow &, const QuorvaneControlTimeWindow &) = default;
};

void to_json(Json &json, const QuorvaneControlTimeWindow &window);
void from_json(const Json &json, QuorvaneControlTimeWindow &window);

} // namespace quorvane
