/*
 * Converts a telemetry context to and from a JSON object, using the same eight keys in both
 * directions. A key added or renamed in to_json() needs the same change in from_json(), or
 * contexts no longer survive the round trip.
 */
#include "quorvane-telemetry-context.h"

#include "foundation/json-coding.h"

namespace quorvane {

// There is no parameter for the event version, which keeps its member default,
// currentEventVersion.
QuorvaneTelemetryContext::QuorvaneTelemetryContext(QuorvaneTelemetryPlatform platform, QuorvaneTelemetrySource source,
    QuorvaneTelemetryEnvironment environment, QString release, QString appVersion, QString build,
    QuorvaneTelemetrySurface surface)
    : platform(platform)
    , source(source)
    , environment(environment)
    , release(std::move(release))
    , appVersion(std::move(appVersion))
    , build(std::move(build))
    , surface(surface)
{
}

void to_json(Json &json, const QuorvaneTelemetryContext &context)
{
    // Replaces whatever the caller's value held, so no old keys remain.
    json = Json::object();
    encode(json, "platform", context.platform);
    encode(json, "source", context.source);
    encode(json, "environment", context.environment);
    encode(json, "release", context.release);
    encode(json, "app_version", context.appVersion);
    encode(json, "build", context.build);
    encode(json, "event_version", context.eventVersion);
    encode(json, "surface", context.surface);
}

void from_json(const Json &json, QuorvaneTelemetryContext &context)
{
    requireObject(json);
    // Decoded into a local and moved out at the end, so an exception part-way leaves the caller's
    // context unchanged.
    QuorvaneTelemetryContext decoded;
    decoded.platform = decode<QuorvaneTelemetryPlatform>(json, "platform");
    decoded.source = decode<QuorvaneTelemetrySource>(json, "source");
    decoded.environment = decode<QuorvaneTelemetryEnvironment>(json, "environment");
    decoded.release = decode<QString>(json, "release");
    decoded.appVersion = decode<QString>(json, "app_version");
    decoded.build = decode<QString>(json, "build");
    // Taken from the JSON as it stands, so a context stored with version 2 stays at 2 although new
    // ones get 1.
    decoded.eventVersion = decode<qint64>(json, "event_version");
    decoded.surface = decode<QuorvaneTelemetrySurface>(json, "surface");
    context = std::move(decoded);
}

} // namespace quorvane
