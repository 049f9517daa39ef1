/*
 * Converts one control's daily usage contribution to and from a JSON object under four keys, which
 * both functions must spell alike.
 */
#include "quorvane-control-usage-contribution.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneControlUsageContribution &contribution)
{
    json = Json::object();
    encode(json, "controlID", contribution.controlID);
    encode(json, "usedSeconds", contribution.usedSeconds);
    encode(json, "allowanceSeconds", contribution.allowanceSeconds);
    encode(json, "isScheduledOnDay", contribution.isScheduledOnDay);
}

void from_json(const Json &json, QuorvaneControlUsageContribution &contribution)
{
    requireObject(json);
    // All four keys are read with the required form of decode, and `contribution` is replaced only
    // after the last one has been read.
    contribution = QuorvaneControlUsageContribution {.controlID = decode<QUuid>(json, "controlID"),
        .usedSeconds = decode<std::int64_t>(json, "usedSeconds"),
        .allowanceSeconds = decode<std::int64_t>(json, "allowanceSeconds"),
        .isScheduledOnDay = decode<bool>(json, "isScheduledOnDay")};
}

} // namespace quorvane
