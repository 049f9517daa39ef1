/*
 * Reads the bundle's information dictionary and decides whether telemetry may start and with which
 * values. Two readers clean the raw entries: one yields usable text or none, the other builds on
 * it to yield a flag. The checks run in turn, and the first that fails ends the work with no
 * configuration; after them, missing entries fall back to defaults.
 */
#include "telemetry-configuration.h"

#include "telemetry/vocabulary/quorvane-telemetry-context.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QUrl TelemetryConfiguration::defaultAnalyticsHost()
{
    return QUrl(u"https://analytics.quorvane.app"_s);
}

std::optional<QString> telemetryInfoString(const QVariant &value)
{
    // The type must be text already; a number is not converted, so an integer 1 does not turn on a
    // flag.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text.contains(u"$("_s))
        return std::nullopt;
    return text;
}

bool telemetryInfoFlag(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const auto text = telemetryInfoString(value);
    if (!text)
        return false;
    const QString lowered = text->toLower();
    // Both trimming and case folding have happened by now: " YES " is true, while "on" or a
    // missing entry is false.
    return lowered == u"1" || lowered == u"true" || lowered == u"yes";
}

std::optional<TelemetryConfiguration> makeTelemetryConfiguration(QuorvaneTelemetryPlatform platform,
    QuorvaneTelemetrySource source, const QuorvaneBundle &bundle, bool isObservedLaunch)
{
    if (!isObservedLaunch)
        return std::nullopt;
    const QVariantMap &info = bundle.infoDictionary;
    if (!telemetryInfoFlag(info.value(u"QuorvaneTelemetryEnabled"_s)))
        return std::nullopt;
    const auto token = telemetryInfoString(info.value(TelemetryConfiguration::projectTokenKey.toString()));
    if (!token)
        return std::nullopt;
    const QString appVersion = telemetryInfoString(info.value(u"CFBundleShortVersionString"_s)).value_or(u"unknown"_s);
    const QString build = telemetryInfoString(info.value(u"CFBundleVersion"_s)).value_or(u"unknown"_s);
    const QString environment
        = telemetryInfoString(info.value(u"QuorvaneTelemetryEnvironment"_s)).value_or(u"production"_s);

    TelemetryConfiguration configuration;
    configuration.superProperties = Json::object();
    configuration.superProperties["platform"] = rawValue(platform);
    configuration.superProperties["source"] = rawValue(source);
    configuration.superProperties["environment"] = environment;
    // For version 1.4.0 and build 312 the release is the platform's raw value followed by
    // "@1.4.0+312"; with both missing it ends in "@unknown+unknown".
    configuration.superProperties["release"] = rawValue(platform) + u'@' + appVersion + u'+' + build;
    configuration.superProperties["app_version"] = appVersion;
    configuration.superProperties["build"] = build;
    configuration.superProperties["event_version"] = QuorvaneTelemetryContext::currentEventVersion;
    configuration.projectToken = *token;
    const auto host = telemetryInfoString(info.value(TelemetryConfiguration::analyticsHostKey.toString()));
    configuration.analyticsHost = host ? QUrl(*host) : TelemetryConfiguration::defaultAnalyticsHost();
    return configuration;
}

} // namespace quorvane
