/*
 * Stops session records early, merges two histories of them and converts them to and from JSON.
 * Merging sends the stop of each duplicate through endingEarly, so the rule for which stops count
 * lives in one place. endingEarly returns a copy and leaves the record it is called on alone.
 */
#include "quorvane-allowed-session-evidence.h"

#include "foundation/json-coding.h"

#include <QHash>

namespace quorvane {

QuorvaneAllowedSessionEvidence QuorvaneAllowedSessionEvidence::endingEarly(Date moment) const
{
    if (moment < startedAt)
        return *this;
    const Date scheduledEnd = startedAt.addingSeconds(grantedDuration);
    // Written as "not before" so that a NaN end or moment leaves the record as it is.
    if (!(moment < scheduledEnd))
        return *this;
    QuorvaneAllowedSessionEvidence ended = *this;
    // The earlier stop wins: a record stopped at 100 stays there when ended again at 150, but
    // moves to 60 when ended at 60.
    ended.endedEarlyAt = endedEarlyAt && *endedEarlyAt < moment ? *endedEarlyAt : moment;
    return ended;
}

QList<QuorvaneAllowedSessionEvidence> QuorvaneAllowedSessionEvidence::mergedHistory(
    const QList<QuorvaneAllowedSessionEvidence> &first, const QList<QuorvaneAllowedSessionEvidence> &second)
{
    QList<QuorvaneAllowedSessionEvidence> result;
    result.reserve(first.size() + second.size());
    // Holds positions in result and not references, because an append may move the records.
    // Positions stay right since nothing is removed or reordered.
    QHash<HistoryKey, qsizetype> indexByKey;
    indexByKey.reserve(first.size() + second.size());
    const auto fold = [&](const QuorvaneAllowedSessionEvidence &record) {
        const auto found = indexByKey.constFind(record.historyKey());
        if (found == indexByKey.cend()) {
            indexByKey.insert(record.historyKey(), result.size());
            result.append(record);
            return;
        }
        if (record.endedEarlyAt) {
            QuorvaneAllowedSessionEvidence &kept = result[found.value()];
            // The stop is tested against the kept record's own start and duration, so one outside
            // that window is dropped. The duplicate's other fields are ignored.
            kept = kept.endingEarly(*record.endedEarlyAt);
        }
    };
    // The first list goes through the same fold, so duplicates within it collapse too.
    for (const auto &record : first)
        fold(record);
    for (const auto &record : second)
        fold(record);
    return result;
}

Json QuorvaneAllowedSessionEvidence::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "id", id);
    encode(json, "controlID", controlID);
    json["startedAt"] = encodeDate(startedAt, coding);
    encode(json, "grantedDuration", grantedDuration);
    // Written only for a session that was stopped early, so a missing key means it was not.
    if (endedEarlyAt)
        json["endedEarlyAt"] = encodeDate(*endedEarlyAt, coding);
    return json;
}

QuorvaneAllowedSessionEvidence QuorvaneAllowedSessionEvidence::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    return QuorvaneAllowedSessionEvidence {.id = decode<QUuid>(json, "id"),
        .controlID = decode<QUuid>(json, "controlID"),
        .startedAt = decodeDate(json, "startedAt", coding),
        .grantedDuration = decode<double>(json, "grantedDuration"),
        .endedEarlyAt = decodeOptionalDate(json, "endedEarlyAt", coding)};
}

// This hook has no encoding parameter, so dates take toJson's default, seconds since the reference
// date.
void to_json(Json &json, const QuorvaneAllowedSessionEvidence &evidence)
{
    json = evidence.toJson();
}

void from_json(const Json &json, QuorvaneAllowedSessionEvidence &evidence)
{
    evidence = QuorvaneAllowedSessionEvidence::fromJson(json);
}

} // namespace quorvane
