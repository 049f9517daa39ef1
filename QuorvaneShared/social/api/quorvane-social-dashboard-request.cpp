/*
 * Converts the dashboard query to and from a JSON object in which the platform and week key are
 * plain fields and the day key is optional.
 */
#include "quorvane-social-dashboard-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialDashboardRequest &request)
{
    json = Json::object();
    encode(json, "platform", request.platform);
    encode(json, "currentWeekKey", request.currentWeekKey);
    // The day key goes through the optional helpers in both directions, since a request may have
    // none.
    encodeOptional(json, "currentDayKey", request.currentDayKey);
}

void from_json(const Json &json, QuorvaneSocialDashboardRequest &request)
{
    requireObject(json);
    // Designated initialisers must stay in the struct's declaration order.
    request = QuorvaneSocialDashboardRequest {.platform = decode<QuorvaneAccountAPIPlatform>(json, "platform"),
        .currentWeekKey = decode<QString>(json, "currentWeekKey"),
        .currentDayKey = decodeOptional<QString>(json, "currentDayKey")};
}

} // namespace quorvane
