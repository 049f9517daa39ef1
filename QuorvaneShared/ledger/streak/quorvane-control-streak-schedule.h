#pragma once

#include "control-model/quorvane-control-time-window.h"

#include <QSet>

#include <optional>

namespace quorvane {

/// When one control counts for the streak: its streak-active period, its weekdays and its daily window.
class QuorvaneControlStreakSchedule {
public:
    /// `activeUntil` earlier than `activeFrom` is taken as `activeFrom`, so the period is never negative.
    QuorvaneControlStreakSchedule(Date activeFrom, Date activeUntil, QSet<int> weekdayRawValues,
        std::optional<QuorvaneControlTimeWindow> timeWindow);

    [[nodiscard]] Date activeFrom() const { return m_activeFrom; }
    /// Included in the period.
    [[nodiscard]] Date activeUntil() const { return m_activeUntil; }
    /// Calendar weekday numbers, 1 = Sunday ... 7 = Saturday.
    [[nodiscard]] const QSet<int> &weekdayRawValues() const { return m_weekdayRawValues; }
    /// Absent means the whole day.
    [[nodiscard]] const std::optional<QuorvaneControlTimeWindow> &timeWindow() const { return m_timeWindow; }

    friend bool operator==(const QuorvaneControlStreakSchedule &, const QuorvaneControlStreakSchedule &) = default;

private:
    Date m_activeFrom;
    Date m_activeUntil;
    QSet<int> m_weekdayRawValues;
    std::optional<QuorvaneControlTimeWindow> m_timeWindow;
};

} // namespace quorvane
