/*
 * Composes the encouragement text for a nudge candidate and maps the record to and from JSON.
 */
#include "quorvane-social-nudge-candidate.h"

#include "control-model/protection/quorvane-social-display-name.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString QuorvaneSocialNudgeCandidate::encouragementMessage() const
{
    // The number is inserted as it stands, so a streak of 5 reads "5-day streak" and 0 reads
    // "0-day streak".
    return u"Come on "_s + QuorvaneSocialDisplayName::shortName(profile.name) + u" don't break your "_s
        + QString::number(currentStreak) + u"-day streak. You got this!"_s;
}

void encodeJson(Json &json, const QuorvaneSocialNudgeCandidate &candidate, DateEncoding coding)
{
    json = Json::object();
    encode(json, "profile", candidate.profile);
    encode(json, "currentStreak", candidate.currentStreak);
    encode(json, "clientUpdatedAt", candidate.clientUpdatedAt, coding);
}

void decodeJson(const Json &json, QuorvaneSocialNudgeCandidate &candidate, DateEncoding coding)
{
    requireObject(json);
    // All three fields are required, and a failure in one leaves the caller's candidate unchanged.
    candidate = QuorvaneSocialNudgeCandidate {.profile = decode<QuorvaneSocialProfile>(json, "profile"),
        .currentStreak = decode<qint64>(json, "currentStreak"),
        .clientUpdatedAt = decode<Date>(json, "clientUpdatedAt", coding)};
}

} // namespace quorvane
