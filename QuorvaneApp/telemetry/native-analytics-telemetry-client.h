#pragma once

#include "telemetry/analytics/quorvane-product-analytics.h"
#include "telemetry/hub/quorvane-telemetry-client.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace quorvane {

/// The production telemetry client: translates each hub call into one or two calls on the product-analytics
/// client, adding the super properties, the surface and whether a user is identified. The hub has validated
/// everything already; this only translates.
class NativeAnalyticsTelemetryClient final : public QuorvaneTelemetryClient {
public:
    /// `common` holds the seven super properties.
    NativeAnalyticsTelemetryClient(Json common, std::shared_ptr<QuorvaneProductAnalytics> analytics);

    /// The super properties the analytics client registers as its own.
    [[nodiscard]] static const QStringList &registeredSuperPropertyKeys();
    /// The event properties copied into an event's exception step.
    [[nodiscard]] static const QList<QuorvaneTelemetryPropertyKey> &breadcrumbPropertyKeys();

    /// `common`, the surface, "is_authenticated", then `properties`; a later entry wins.
    [[nodiscard]] Json mergedProperties(QuorvaneTelemetrySurface surface, const Json &properties) const;
    [[nodiscard]] Json superPropertiesToRegister() const;

    void capture(const QuorvaneTelemetryEvent &event) override;
    /// The report carries the exception's code, operation and type; its message stays in the process, because a
    /// free text may hold an address, an e-mail or a secret.
    void captureException(const QuorvaneTelemetryException &exception) override;
    void identify(const QString &userID) override;
    void reset() override;
    void setEnabled(bool enabled) override;
    void setPersonProperties(const QuorvaneTelemetryPersonProperties &properties) override;
    void setPersonPropertiesOnce(
        const QString &userID, const QuorvaneTelemetryPersonPropertiesSetOnce &setOnce) override;
    void surfaceViewed(QuorvaneTelemetrySurface surface) override;

private:
    [[nodiscard]] bool isAuthenticated() const;

    const Json m_common;
    const std::shared_ptr<QuorvaneProductAnalytics> m_analytics;
    mutable std::mutex m_identityLock;
    std::optional<QString> m_userID;
};

} // namespace quorvane
