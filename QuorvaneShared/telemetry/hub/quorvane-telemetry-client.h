#pragma once

#include "quorvane-telemetry-event.h"
#include "quorvane-telemetry-exception.h"
#include "telemetry/person/quorvane-telemetry-person-properties-set-once.h"
#include "telemetry/person/quorvane-telemetry-person-properties.h"

namespace quorvane {

/// What the hub forwards to. The hub calls from whatever thread reported and never while holding its lock, so an
/// implementation must accept calls from any thread. No operation reports a failure: delivery is the client's
/// own business.
class QuorvaneTelemetryClient {
public:
    virtual ~QuorvaneTelemetryClient() = default;

    virtual void capture(const QuorvaneTelemetryEvent &event) = 0;
    virtual void captureException(const QuorvaneTelemetryException &exception) = 0;
    /// Attach later data to this user.
    virtual void identify(const QString &userID) = 0;
    /// Forget the user and start anonymous.
    virtual void reset() = 0;
    /// Opt in (true) or out (false) of sending.
    virtual void setEnabled(bool enabled) = 0;
    /// Set the present fields on the current person.
    virtual void setPersonProperties(const QuorvaneTelemetryPersonProperties &properties) = 0;
    /// Set first-seen values that are never overwritten.
    virtual void setPersonPropertiesOnce(const QString &userID, const QuorvaneTelemetryPersonPropertiesSetOnce &setOnce)
        = 0;
    virtual void surfaceViewed(QuorvaneTelemetrySurface surface) = 0;
};

} // namespace quorvane
