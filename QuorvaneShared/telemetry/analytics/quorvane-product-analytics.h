#pragma once

#include "quorvane-analytics-error.h"

#include "foundation/json-forward.h"

#include <QString>

namespace quorvane {

/// The product-analytics service as the telemetry adapter uses it. Properties are JSON objects from text keys to
/// plain values (Booleans, integers, numbers, texts and, for person properties, lists of texts). Every operation
/// may be called from any thread and returns at once; delivery happens in the background.
class QuorvaneProductAnalytics {
public:
    virtual ~QuorvaneProductAnalytics() = default;

    virtual void capture(const QString &event, const Json &properties) = 0;
    virtual void screen(const QString &screenName, const Json &properties) = 0;
    /// Attaches later data to `distinctID`; `set` and `setOnce` may be empty objects.
    virtual void identify(const QString &distinctID, const Json &set, const Json &setOnce) = 0;
    /// Sets properties on the current person.
    virtual void setPersonProperties(const Json &set) = 0;
    /// Properties added to every event from now on, until `reset`.
    virtual void registerSuperProperties(const Json &properties) = 0;
    /// Forgets the identified user and the registered super properties, and starts anonymous.
    virtual void reset() = 0;
    virtual void optIn() = 0;
    /// Discards what is queued and everything given later, exceptions included, until `optIn`.
    virtual void optOut() = 0;
    virtual void captureException(const QuorvaneAnalyticsError &error, const Json &properties) = 0;
    /// A breadcrumb kept in a bounded buffer and attached to later exception reports.
    virtual void addExceptionStep(const QString &message, const Json &properties) = 0;
};

} // namespace quorvane
