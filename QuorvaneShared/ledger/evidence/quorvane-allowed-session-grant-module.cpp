/*
 * Applies one early stop to a session across all its records. Matching records go through
 * endingEarly, which ignores a moment outside their window, and the rest are copied.
 */
#include "quorvane-allowed-session-grant-module.h"

namespace quorvane {

QList<QuorvaneAllowedSessionEvidence> QuorvaneAllowedSessionGrantModule::endSessionEarly(
    const QList<QuorvaneAllowedSessionEvidence> &evidence, const QUuid &sessionID, Date moment)
{
    QList<QuorvaneAllowedSessionEvidence> result;
    result.reserve(evidence.size());
    for (const auto &record : evidence)
        result.append(record.id == sessionID ? record.endingEarly(moment) : record);
    return result;
}

} // namespace quorvane
