#pragma once

#include "quorvane-telemetry-platform-metrics.h"
#include "telemetry/control-report/quorvane-telemetry-control-report.h"
#include "telemetry/vocabulary/quorvane-telemetry-permission-authorization-status.h"
#include "telemetry/vocabulary/quorvane-telemetry-platform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

/// Facts about the user rather than one event. Every field is optional: an absent one is not sent, and the analytics
/// service keeps what it had. The format is shared with the phone app, so it has fields this program never fills.
struct QuorvaneTelemetryPersonProperties {
    std::optional<QList<QuorvaneTelemetryPlatform>> activePlatforms;
    std::optional<qint64> allTimeXP;
    std::optional<qint64> bestStreak;
    std::optional<qint64> currentStreak;
    std::optional<qint64> currentXP;
    std::optional<qint64> iosControlCount;
    std::optional<qint64> macosControlCount;
    std::optional<QuorvaneTelemetryControlReport> iosControlReport;
    std::optional<QuorvaneTelemetryControlReport> macosControlReport;
    std::optional<QuorvaneTelemetryPlatformMetrics> iosMetrics;
    std::optional<QuorvaneTelemetryPlatformMetrics> macosMetrics;
    std::optional<Date> iosLastObservedAt;
    std::optional<Date> macosLastObservedAt;
    std::optional<qint64> socialConnectionCount;
    /// Month of sign-up, "yyyy-MM".
    std::optional<QString> signupCohort;
    /// Day of sign-up, "yyyy-MM-dd".
    std::optional<QString> signupDate;
    std::optional<QuorvaneTelemetryPlatform> signupPlatform;
    /// One of `signupSourceValues()`.
    std::optional<QString> signupSource;
    std::optional<QuorvaneTelemetryPermissionAuthorizationStatus> iosScreenTimePermissionStatus;
    std::optional<QuorvaneTelemetryPermissionAuthorizationStatus> iosNotificationPermissionStatus;

    /// "direct", "social_link" and "challenge".
    [[nodiscard]] static const QStringList &signupSourceValues();

    /// Only the number of the dashboard's connections, 0 included.
    template <class SocialDashboard>
    requires requires(const SocialDashboard &dashboard) { dashboard.connections.size(); }
    [[nodiscard]] static QuorvaneTelemetryPersonProperties initSocial(const SocialDashboard &dashboard)
    {
        QuorvaneTelemetryPersonProperties properties;
        properties.socialConnectionCount = static_cast<qint64>(dashboard.connections.size());
        return properties;
    }

    /// No negative count or figure, consistent control reports, a known sign-up source and well-shaped sign-up
    /// day and month (the shape only, not whether the day exists).
    [[nodiscard]] bool isValid() const;
    /// The keys the analytics service receives, present fields only. A control report's count replaces the
    /// plain control count of the same platform.
    [[nodiscard]] Json payload() const;

    friend bool operator==(const QuorvaneTelemetryPersonProperties &, const QuorvaneTelemetryPersonProperties &)
        = default;
};

} // namespace quorvane
