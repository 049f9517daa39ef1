/*
 * Flattens the typed property map into JSON values, as one object or as a list of pairs; both walk
 * the map and replace each key by its raw text.
 */
#include "quorvane-telemetry-properties.h"

#include "foundation/json-coding.h"

namespace quorvane {

Json QuorvaneTelemetryProperties::payload() const
{
    Json object = Json::object();
    for (const auto &[key, value] : values)
        object[toStdString(rawValue(key))] = value.plainValue();
    return object;
}

QList<std::pair<QString, Json>> QuorvaneTelemetryProperties::payloadEntries() const
{
    QList<std::pair<QString, Json>> entries;
    // The map counts in size_t, while QList takes a signed qsizetype.
    entries.reserve(static_cast<qsizetype>(values.size()));
    for (const auto &[key, value] : values)
        entries.append({rawValue(key), value.plainValue()});
    return entries;
}

} // namespace quorvane
