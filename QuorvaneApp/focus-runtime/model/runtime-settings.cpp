/*
 * Converts runtime settings to and from a JSON object keyed by field name; reading builds a
 * complete new value before assigning it, so a decode that throws leaves the target unchanged.
 */
#include "runtime-settings.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const RuntimeSettings &settings)
{
    json = Json::object();
    encode(json, "isMonitoringEnabled", settings.isMonitoringEnabled);
    encode(json, "includedBrowserIDs", settings.includedBrowserIDs);
}

void from_json(const Json &json, RuntimeSettings &settings)
{
    requireObject(json);
    settings = RuntimeSettings {.isMonitoringEnabled = decode<bool>(json, "isMonitoringEnabled"),
        .includedBrowserIDs = decode<QList<QString>>(json, "includedBrowserIDs")};
}

} // namespace quorvane
