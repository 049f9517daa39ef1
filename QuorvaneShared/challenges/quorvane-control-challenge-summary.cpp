/*
 * Writes and reads a challenge summary as a JSON object with a name and a list of details.
 */
#include "quorvane-control-challenge-summary.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneControlChallengeSummary &summary)
{
    json = Json::object();
    encode(json, "name", summary.name);
    encode(json, "details", summary.details);
}

void from_json(const Json &json, QuorvaneControlChallengeSummary &summary)
{
    requireObject(json);
    // Both values are decoded before the assignment, so a decode that throws leaves summary
    // unchanged.
    summary = QuorvaneControlChallengeSummary {
        .name = decode<QString>(json, "name"), .details = decode<QList<QString>>(json, "details")};
}

} // namespace quorvane
