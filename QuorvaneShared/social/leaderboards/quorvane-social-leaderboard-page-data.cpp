/*
 * Converts the leaderboard page answer, a JSON object with the whole page under "page", passing
 * the date coding down to the page's decoder.
 */
#include "quorvane-social-leaderboard-page-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneSocialLeaderboardPageData &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "page", data.page, coding);
}

void decodeJson(const Json &json, QuorvaneSocialLeaderboardPageData &data, DateEncoding coding)
{
    requireObject(json);
    data.page = decode<QuorvaneSocialLeaderboardPage>(json, "page", coding);
}

} // namespace quorvane
