#pragma once

#include "quorvane-telemetry-client.h"
#include "quorvane-telemetry-record.h"

#include <QList>

#include <mutex>

namespace quorvane {

/// A client that keeps every call, in call order, for code that inspects what would be sent. The list only grows.
class QuorvaneTelemetryRecorder final : public QuorvaneTelemetryClient {
public:
    /// A copy taken under the lock.
    [[nodiscard]] QList<QuorvaneTelemetryRecord> records() const;

    void capture(const QuorvaneTelemetryEvent &event) override;
    void captureException(const QuorvaneTelemetryException &exception) override;
    void identify(const QString &userID) override;
    void reset() override;
    void setEnabled(bool enabled) override;
    void setPersonProperties(const QuorvaneTelemetryPersonProperties &properties) override;
    void setPersonPropertiesOnce(
        const QString &userID, const QuorvaneTelemetryPersonPropertiesSetOnce &setOnce) override;
    void surfaceViewed(QuorvaneTelemetrySurface surface) override;

private:
    void append(QuorvaneTelemetryRecord record);

    mutable std::mutex m_lock;
    QList<QuorvaneTelemetryRecord> m_storedRecords;
};

} // namespace quorvane
