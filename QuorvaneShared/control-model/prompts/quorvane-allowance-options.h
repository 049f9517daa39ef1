#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// The minute values offered for a control's session and daily limits, and how minutes are written.
namespace QuorvaneAllowanceOptions {

/// 1...15 by 1, then 20...60 by 5.
[[nodiscard]] const QList<qint64> &sessionMinuteOptions();
/// 1...15 by 1, 20...60 by 5, 90...360 by 30, 420...720 by 60.
[[nodiscard]] const QList<qint64> &allDayLimitOptions();
/// The daily limits that can hold a session of `minimumSessionMinutes`: every option when that is absent or at
/// most 1.
[[nodiscard]] QList<qint64> dayLimitOptions(std::optional<qint64> minimumSessionMinutes);

/// "45 min", "1 hr 30 min", "2 hr".
[[nodiscard]] QString minutesLabel(qint64 minutes);

} // namespace QuorvaneAllowanceOptions

} // namespace quorvane
