/*
 * Wraps the social dashboard in a JSON object under one key and unwraps it again, handing the date
 * coding through to the dashboard's own conversion.
 */
#include "quorvane-social-dashboard-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneSocialDashboardData &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "dashboard", data.dashboard, coding);
}

void decodeJson(const Json &json, QuorvaneSocialDashboardData &data, DateEncoding coding)
{
    requireObject(json);
    data.dashboard = decode<QuorvaneSocialDashboard>(json, "dashboard", coding);
}

} // namespace quorvane
