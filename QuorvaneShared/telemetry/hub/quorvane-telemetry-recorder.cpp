/*
 * Turns client calls into records and stores them in one list behind a mutex. Each override wraps
 * its arguments in the matching record case and hands it to `append()`, the one place that writes
 * the list; `records()` reads it under the same lock.
 */
#include "quorvane-telemetry-recorder.h"

namespace quorvane {

QList<QuorvaneTelemetryRecord> QuorvaneTelemetryRecorder::records() const
{
    const std::lock_guard guard(m_lock);
    // The result is built before the guard releases the lock, and a later append does not change
    // the list a caller already holds.
    return m_storedRecords;
}

void QuorvaneTelemetryRecorder::append(QuorvaneTelemetryRecord record)
{
    // The mutex is not recursive, so nothing called while it is held may call back into
    // `records()` or `append()`.
    const std::lock_guard guard(m_lock);
    m_storedRecords.append(std::move(record));
}

void QuorvaneTelemetryRecorder::capture(const QuorvaneTelemetryEvent &event)
{
    append(QuorvaneTelemetryRecord::Captured {event});
}

void QuorvaneTelemetryRecorder::captureException(const QuorvaneTelemetryException &exception)
{
    append(QuorvaneTelemetryRecord::Exception {exception});
}

void QuorvaneTelemetryRecorder::identify(const QString &userID)
{
    append(QuorvaneTelemetryRecord::Identified {userID});
}

void QuorvaneTelemetryRecorder::reset()
{
    append(QuorvaneTelemetryRecord::Reset {});
}

void QuorvaneTelemetryRecorder::setEnabled(bool enabled)
{
    // Only noted, not obeyed: calls made after `setEnabled(false)` are still recorded.
    append(QuorvaneTelemetryRecord::Enabled {enabled});
}

void QuorvaneTelemetryRecorder::setPersonProperties(const QuorvaneTelemetryPersonProperties &properties)
{
    append(QuorvaneTelemetryRecord::PersonProperties {properties});
}

void QuorvaneTelemetryRecorder::setPersonPropertiesOnce(
    const QString &userID, const QuorvaneTelemetryPersonPropertiesSetOnce &setOnce)
{
    append(QuorvaneTelemetryRecord::PersonPropertiesOnce {userID, setOnce});
}

void QuorvaneTelemetryRecorder::surfaceViewed(QuorvaneTelemetrySurface surface)
{
    append(QuorvaneTelemetryRecord::SurfaceViewed {surface});
}

} // namespace quorvane
