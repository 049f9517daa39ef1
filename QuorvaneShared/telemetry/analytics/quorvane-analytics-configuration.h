#pragma once

#include "foundation/date.h"

#include <QString>
#include <QUrl>

namespace quorvane {

/// How the analytics client is set up. It never captures lifecycle events or screen views on its own, never
/// instruments the application, reads no feature flags and sets no person properties of its own accord.
struct QuorvaneAnalyticsConfiguration {
    enum class PersonProfiles {
        /// Persons are kept only for identified users; anonymous events carry no profile.
        IdentifiedOnly,
        Always,
    };

    /// Sent as "api_key" in every batch.
    QString projectToken;
    /// The service's base URL; batches go to its "/batch" path. Only HTTPS, or plain HTTP on the loopback
    /// interface, is accepted.
    QUrl host;
    PersonProfiles personProfiles = PersonProfiles::IdentifiedOnly;
    /// The oldest queued entries give way beyond this.
    qsizetype maxQueueSize = 100;
    qsizetype maxBatchSize = 20;
    /// A batch goes out as soon as this many entries wait...
    qsizetype flushAt = 20;
    /// ...or this long after the first of them was queued.
    TimeInterval flushInterval = 30.0;
    /// Further attempts of a batch that failed for a reason that may pass (no answer, 408, 429, 5xx).
    int maxBatchRetries = 2;
    /// The wait before the first retry; each further retry waits twice as long.
    TimeInterval retryDelay = 5.0;
    /// A request that has no answer by then is abandoned and counts as failed.
    TimeInterval requestTimeout = 30.0;
    bool startsOptedOut = false;
    /// Uncaught C++ exceptions and fatal signals leave a small report that the next launch sends.
    bool capturesCrashes = false;
    /// Where that report waits; the analytics folder under the user's data directory when empty.
    QString crashReportPath;
    /// Bytes of exception steps kept for exception reports; 0 keeps none.
    qsizetype exceptionStepsByteLimit = 8192;

    /// The URL batches are posted to.
    [[nodiscard]] QUrl batchEndpoint() const;
    /// HTTPS, or HTTP to a loopback host: the token and person data never travel in the clear.
    [[nodiscard]] bool hasAllowedHost() const;
    /// "localhost" or a loopback address, which no proxy should ever see.
    [[nodiscard]] bool hasLoopbackHost() const;
};

} // namespace quorvane
