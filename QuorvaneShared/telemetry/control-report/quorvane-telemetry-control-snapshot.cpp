/*
 * Counts a list of controls along several independent splits and checks that such counts agree
 * with one another. `fromControls` makes one pass and derives three totals by subtraction;
 * `isConsistent` tests, for a snapshot from anywhere, that each split adds up to `count`. A
 * control whose friction stack count or target number is out of range lands in no bucket, so its
 * snapshot fails that check.
 */
#include "quorvane-telemetry-control-snapshot.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace quorvane {

QuorvaneTelemetryControlSnapshot QuorvaneTelemetryControlSnapshot::fromControls(
    const QList<QuorvaneTelemetryControl> &controls)
{
    QuorvaneTelemetryControlSnapshot snapshot;
    snapshot.count = controls.size();
    for (const QuorvaneTelemetryControl &control : controls) {
        if (control.duration == QuorvaneControlLifetime::FromNowOn)
            ++snapshot.ongoingCount;
        if (const auto *allowance = control.openingRule.allowance()) {
            if (allowance->frictionStackCount >= 0 && allowance->frictionStackCount < difficultyLevels)
                ++snapshot.difficultyCounts[allowance->frictionStackCount];
        } else {
            ++snapshot.allowNoTimeCount;
        }
        const qint64 targets = control.totalTargetCount();
        // Larger target numbers share the last bucket: with 5 buckets, 1 target goes to index 0
        // and 7 targets to min(7, 5) - 1 = 4.
        if (targets >= 1)
            ++snapshot.targetBucketCounts[std::min<qint64>(targets, targetBuckets) - 1];
        if (control.hardcoreMode.hardenEditing)
            ++snapshot.hardenEditingCount;
        if (control.hardcoreMode.hardenUninstall)
            ++snapshot.hardenUninstallCount;
        if (control.hardcoreMode.hardenQuitting)
            ++snapshot.hardenQuittingCount;
        // Implicit schedules form a part of their own in both the day split and the hours split.
        // Counting them as everyday or all-day too would make the subtractions below take them off
        // twice.
        if (control.hasImplicitSchedule()) {
            ++snapshot.implicitScheduleCount;
        } else {
            if (control.scheduleDayCategory() == u"everyday")
                ++snapshot.everydayCount;
            if (!control.schedule.timeWindow)
                ++snapshot.allDayCount;
        }
    }
    snapshot.timedGoalCount = snapshot.count - snapshot.ongoingCount;
    // With 10 controls, 3 of them implicit and 4 everyday, 3 are left with selected days.
    snapshot.selectedDaysCount = snapshot.count - snapshot.implicitScheduleCount - snapshot.everydayCount;
    snapshot.customHoursCount = snapshot.count - snapshot.implicitScheduleCount - snapshot.allDayCount;
    return snapshot;
}

namespace {

// Snapshots are compared against values from anywhere; a sum that does not fit cannot add up to a count.
std::optional<qint64> checkedSum(std::initializer_list<qint64> parts)
{
    qint64 total = 0;
    for (const qint64 part : parts) {
        if (__builtin_add_overflow(total, part, &total))
            return std::nullopt;
    }
    return total;
}

std::optional<qint64> checkedSum(const QList<qint64> &parts)
{
    qint64 total = 0;
    for (const qint64 part : parts) {
        if (__builtin_add_overflow(total, part, &total))
            return std::nullopt;
    }
    return total;
}

} // namespace

bool QuorvaneTelemetryControlSnapshot::isConsistent() const
{
    if (count < 0 || difficultyCounts.size() != difficultyLevels || targetBucketCounts.size() != targetBuckets)
        return false;
    // Negative parts are refused before summing, since they could cancel out: 5 and -2 would add
    // up to a count of 3.
    for (const qint64 field :
        {ongoingCount, timedGoalCount, allowNoTimeCount, hardenEditingCount, hardenUninstallCount, hardenQuittingCount,
            implicitScheduleCount, everydayCount, selectedDaysCount, allDayCount, customHoursCount}) {
        if (field < 0)
            return false;
    }
    for (const QList<qint64> *list : {&difficultyCounts, &targetBucketCounts}) {
        for (const qint64 entry : *list) {
            if (entry < 0)
                return false;
        }
    }
    const auto difficultyTotal = checkedSum(difficultyCounts);
    // The three harden counts are in no sum, because one control may raise several of them or
    // none.
    const auto partitions = {
        checkedSum({ongoingCount, timedGoalCount}),
        difficultyTotal ? checkedSum({allowNoTimeCount, *difficultyTotal}) : std::nullopt,
        checkedSum(targetBucketCounts),
        checkedSum({implicitScheduleCount, everydayCount, selectedDaysCount}),
        checkedSum({implicitScheduleCount, allDayCount, customHoursCount}),
    };
    for (const std::optional<qint64> &total : partitions) {
        // An empty optional never equals a number, so a sum that overflowed fails here too.
        if (total != count)
            return false;
    }
    return true;
}

} // namespace quorvane
