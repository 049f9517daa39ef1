#pragma once

#include "telemetry/vocabulary/quorvane-telemetry-platform.h"
#include "telemetry/vocabulary/quorvane-telemetry-source.h"
#include "web-api/hosts/quorvane-bundle.h"

#include "foundation/json-coding.h"

#include <QUrl>
#include <QVariant>

#include <optional>

namespace quorvane {

/// What telemetry starts with when it is on.
struct TelemetryConfiguration {
    /// The information key of the analytics project token.
    static constexpr QStringView projectTokenKey = u"QuorvaneAnalyticsProjectToken";
    /// The information key of the analytics service's base URL, when it is not the built-in one.
    static constexpr QStringView analyticsHostKey = u"QuorvaneAnalyticsHost";
    [[nodiscard]] static QUrl defaultAnalyticsHost();

    /// "platform", "source", "environment", "release", "app_version", "build" and "event_version", in this order.
    Json superProperties;
    QString projectToken;
    QUrl analyticsHost;

    friend bool operator==(const TelemetryConfiguration &, const TelemetryConfiguration &) = default;
};

/// None when telemetry must stay off: a launch that is not observed (a preview or a scripted scenario), an enable
/// flag that is not true, or no project token. Missing versions read "unknown" and a missing environment
/// "production".
[[nodiscard]] std::optional<TelemetryConfiguration> makeTelemetryConfiguration(QuorvaneTelemetryPlatform platform,
    QuorvaneTelemetrySource source, const QuorvaneBundle &bundle, bool isObservedLaunch);

/// The text of an information value, trimmed; none when missing, not text, empty, or still an unexpanded build
/// setting ("$(").
[[nodiscard]] std::optional<QString> telemetryInfoString(const QVariant &value);
/// A Boolean as it is; otherwise true only for the texts "1", "true" and "yes" in any letter case.
[[nodiscard]] bool telemetryInfoFlag(const QVariant &value);

} // namespace quorvane
