#pragma once

#include "quorvane-telemetry-client.h"

namespace quorvane {

/// The client of a process whose telemetry stays off, and of every hub until start-up installs another.
class QuorvaneNoOpTelemetryClient final : public QuorvaneTelemetryClient {
public:
    void capture(const QuorvaneTelemetryEvent &) override { }
    void captureException(const QuorvaneTelemetryException &) override { }
    void identify(const QString &) override { }
    void reset() override { }
    void setEnabled(bool) override { }
    void setPersonProperties(const QuorvaneTelemetryPersonProperties &) override { }
    void setPersonPropertiesOnce(const QString &, const QuorvaneTelemetryPersonPropertiesSetOnce &) override { }
    void surfaceViewed(QuorvaneTelemetrySurface) override { }
};

} // namespace quorvane
