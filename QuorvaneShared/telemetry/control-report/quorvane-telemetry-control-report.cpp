/*
 * Turns a snapshot into one flat object of person properties. Most counts are added for both
 * platforms, and the final switch adds the one that differs between them. Values are copied as
 * they stand, without a call to `isConsistent`, so a caller that needs consistent numbers has to
 * check beforehand.
 */
#include "quorvane-telemetry-control-report.h"

#include "foundation/json-coding.h"
#include "telemetry/vocabulary/telemetry-date-text.h"

namespace quorvane {

Json QuorvaneTelemetryControlReport::personProperties(QuorvaneTelemetryPlatform platform) const
{
    const std::string prefix = toStdString(rawValue(platform)) + "_control_";
    Json properties = Json::object();
    // Assigning by key means that a repeated suffix would silently replace the earlier value.
    const auto add = [&](const std::string &suffix, Json value) { properties[prefix + suffix] = std::move(value); };
    add("count", snapshot.count);
    add("snapshot_at", telemetryDateText(observedAt));
    add("ongoing_count", snapshot.ongoingCount);
    add("timed_goal_count", snapshot.timedGoalCount);
    add("allow_no_time_count", snapshot.allowNoTimeCount);
    add("harden_editing_count", snapshot.hardenEditingCount);
    add("implicit_schedule_count", snapshot.implicitScheduleCount);
    add("everyday_count", snapshot.everydayCount);
    add("selected_days_count", snapshot.selectedDaysCount);
    add("all_day_count", snapshot.allDayCount);
    add("custom_hours_count", snapshot.customHoursCount);
    // `value` reads 0 past the end, so a snapshot with short lists still gives every key.
    for (qsizetype level = 0; level < QuorvaneTelemetryControlSnapshot::difficultyLevels; ++level)
        add("difficulty_" + std::to_string(level) + "_count", snapshot.difficultyCounts.value(level));
    // Index 0 counts controls with one target, hence the shift: bucket 0 becomes "1_target_count".
    // The last bucket is open-ended and gets a fixed name below, which has to follow
    // `targetBuckets` if that changes.
    for (qsizetype bucket = 0; bucket < QuorvaneTelemetryControlSnapshot::targetBuckets - 1; ++bucket)
        add(std::to_string(bucket + 1) + "_target_count", snapshot.targetBucketCounts.value(bucket));
    add("5_plus_target_count", snapshot.targetBucketCounts.value(QuorvaneTelemetryControlSnapshot::targetBuckets - 1));
    switch (platform) {
    case QuorvaneTelemetryPlatform::Macos:
        add("harden_quitting_count", snapshot.hardenQuittingCount);
        break;
    case QuorvaneTelemetryPlatform::Ios:
        add("harden_uninstall_count", snapshot.hardenUninstallCount);
        break;
    }
    return properties;
}

} // namespace quorvane
