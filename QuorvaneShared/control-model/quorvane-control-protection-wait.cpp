/*
 * Tracks a started wait through its three phases: still running, usable, expired. Nothing is
 * counted down; each phase is worked out from the start, the duration and the date passed in, so a
 * stored wait goes on across restarts. A caller pairs a wait with a proof by its duration and then
 * checks whether it is ready.
 */
#include "quorvane-control-protection-wait.h"

#include "foundation/json-coding.h"
#include "quorvane-control-protection-constants.h"

#include <algorithm>

namespace quorvane {

// The floor keeps the usable span from being empty: a duration of 0 becomes 1, ready 1 second
// after the start and expired after 3.
QuorvaneControlProtectionWait::QuorvaneControlProtectionWait(Date startedAt, qint64 durationSeconds)
    : m_startedAt(startedAt)
    , m_durationSeconds(std::max<qint64>(durationSeconds, 1))
{
}

Date QuorvaneControlProtectionWait::readyAt() const
{
    return m_startedAt.addingSeconds(static_cast<TimeInterval>(m_durationSeconds));
}

Date QuorvaneControlProtectionWait::validUntil() const
{
    // In floating point, so no stored duration can overflow.
    return m_startedAt.addingSeconds(
        QuorvaneControlHardcoreModePolicy::protectionWaitValidityFactor * static_cast<TimeInterval>(m_durationSeconds));
}

bool QuorvaneControlProtectionWait::matches(qint64 seconds) const
{
    // Applies the constructor's floor to the request too, so a wait created for 0 seconds still
    // matches a proof of 0.
    return m_durationSeconds == std::max<qint64>(seconds, 1);
}

bool QuorvaneControlProtectionWait::isReady(Date date) const
{
    // A 600-second wait started at 1000 is ready from 1600 and expires at 2800.
    return readyAt() <= date && date < validUntil();
}

bool QuorvaneControlProtectionWait::isExpired(Date date) const
{
    return date >= validUntil();
}

Json QuorvaneControlProtectionWait::toJson(DateEncoding encoding) const
{
    Json json = Json::object();
    json["startedAt"] = encodeDate(m_startedAt, encoding);
    encode(json, "durationSeconds", m_durationSeconds);
    return json;
}

QuorvaneControlProtectionWait QuorvaneControlProtectionWait::fromJson(const Json &json, DateEncoding encoding)
{
    requireObject(json);
    // Fields are set directly because the two-argument constructor would raise a stored 0 to 1.
    QuorvaneControlProtectionWait read;
    read.m_startedAt = decodeDate(json, "startedAt", encoding);
    read.m_durationSeconds = decode<qint64>(json, "durationSeconds");
    return read;
}

void to_json(Json &json, const QuorvaneControlProtectionWait &wait)
{
    json = wait.toJson(DateEncoding::SecondsSinceReference);
}

void from_json(const Json &json, QuorvaneControlProtectionWait &wait)
{
    wait = QuorvaneControlProtectionWait::fromJson(json, DateEncoding::SecondsSinceReference);
}

} // namespace quorvane
