#pragma once

#include "quorvane-telemetry-control.h"

#include <QList>

namespace quorvane {

/// Counts over all current controls of the user.
struct QuorvaneTelemetryControlSnapshot {
    static constexpr qsizetype difficultyLevels = 6;
    static constexpr qsizetype targetBuckets = 5;

    qint64 count = 0;
    /// Lifetime `FromNowOn`.
    qint64 ongoingCount = 0;
    qint64 timedGoalCount = 0;
    qint64 allowNoTimeCount = 0;
    /// Entry k counts the time-limited controls whose friction stack count is k.
    QList<qint64> difficultyCounts = QList<qint64>(difficultyLevels, 0);
    /// Controls with 1, 2, 3, 4, and 5 or more targets.
    QList<qint64> targetBucketCounts = QList<qint64>(targetBuckets, 0);
    qint64 hardenEditingCount = 0;
    qint64 hardenUninstallCount = 0;
    qint64 hardenQuittingCount = 0;
    qint64 implicitScheduleCount = 0;
    /// No implicit schedule, all seven weekdays.
    qint64 everydayCount = 0;
    qint64 selectedDaysCount = 0;
    /// No implicit schedule, no time window.
    qint64 allDayCount = 0;
    qint64 customHoursCount = 0;

    [[nodiscard]] static QuorvaneTelemetryControlSnapshot fromControls(const QList<QuorvaneTelemetryControl> &controls);

    /// The lists have their lengths, nothing is negative and every partition adds up to `count`. A snapshot from
    /// `fromControls` fails only when a control has no targets, or a time-limited one stacks more than five
    /// frictions (or fewer than none).
    [[nodiscard]] bool isConsistent() const;

    friend bool operator==(const QuorvaneTelemetryControlSnapshot &, const QuorvaneTelemetryControlSnapshot &)
        = default;
};

} // namespace quorvane
