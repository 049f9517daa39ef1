#include "quorvane-control-protection-wait.h"

#include "quorvane-control-protection-constants.h"

#include <algorithm>

namespace quorvane {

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
    return m_durationSeconds == std::max<qint64>(seconds, 1);
}

bool QuorvaneControlProtectionWait::isReady(Date date) const
{
    return readyAt() <= date && date < validUntil();
}

bool QuorvaneControlProtectionWait::isExpired(Date date) const
{
    return date >= validUntil();
}

void to_json(Json &json, const QuorvaneControlProtectionWait &wait)
{
    json = Json::object();
    encode(json, "startedAt", wait.startedAt());
    encode(json, "durationSeconds", wait.durationSeconds());
}

void from_json(const Json &json, QuorvaneControlProtectionWait &wait)
{
    requireObject(json);
    QuorvaneControlProtectionWait read;
    read.m_startedAt = decode<Date>(json, "startedAt");
    read.m_durationSeconds = decode<qint64>(json, "durationSeconds");
    wait = read;
}

} // namespace quorvane
