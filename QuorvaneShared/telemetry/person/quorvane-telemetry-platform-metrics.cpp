/*
 * Checks one platform's figures and writes them under platform-prefixed keys, so both platforms'
 * figures fit into one object. payload() writes negative figures as they are, so isValid() belongs
 * before it.
 */
#include "quorvane-telemetry-platform-metrics.h"

#include "foundation/json-coding.h"

namespace quorvane {

bool QuorvaneTelemetryPlatformMetrics::isValid() const
{
    return currentStreak >= 0 && bestStreak >= 0 && currentWeekXP >= 0 && allTimeXP >= 0;
}

Json QuorvaneTelemetryPlatformMetrics::payload(QuorvaneTelemetryPlatform platform) const
{
    const std::string prefix = toStdString(rawValue(platform)) + '_';
    Json entries = Json::object();
    entries[prefix + "current_streak"] = currentStreak;
    entries[prefix + "best_streak"] = bestStreak;
    entries[prefix + "current_week_xp"] = currentWeekXP;
    entries[prefix + "all_time_xp"] = allTimeXP;
    return entries;
}

} // namespace quorvane
