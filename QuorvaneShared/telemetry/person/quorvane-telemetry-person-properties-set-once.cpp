/*
 * Prefixes the key with the platform's raw value, so that each platform's first-seen date gets its
 * own entry.
 */
#include "quorvane-telemetry-person-properties-set-once.h"

#include "foundation/json-coding.h"
#include "telemetry/vocabulary/telemetry-date-text.h"

namespace quorvane {

Json QuorvaneTelemetryPersonPropertiesSetOnce::payload() const
{
    Json entries = Json::object();
    entries[toStdString(rawValue(platform)) + "_first_observed_at"] = telemetryDateText(firstObservedAt);
    return entries;
}

} // namespace quorvane
