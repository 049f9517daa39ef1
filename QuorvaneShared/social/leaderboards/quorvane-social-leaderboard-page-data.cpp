#include "quorvane-social-leaderboard-page-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneSocialLeaderboardPageData &data, QuorvaneJSONDateCoding coding)
{
    json = Json::object();
    encode(json, "page", data.page, coding);
}

void decodeJson(const Json &json, QuorvaneSocialLeaderboardPageData &data, QuorvaneJSONDateCoding coding)
{
    requireObject(json);
    data.page = decode<QuorvaneSocialLeaderboardPage>(json, "page", coding);
}

} // namespace quorvane
