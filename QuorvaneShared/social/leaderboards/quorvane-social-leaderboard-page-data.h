#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-page.h"

namespace quorvane {

/// The data of the leaderboard page answer: the rows a gap's cursor stood for.
struct QuorvaneSocialLeaderboardPageData {
    QuorvaneSocialLeaderboardPage page {};

    friend bool operator==(const QuorvaneSocialLeaderboardPageData &, const QuorvaneSocialLeaderboardPageData &)
        = default;
};

void encodeJson(Json &json, const QuorvaneSocialLeaderboardPageData &data, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialLeaderboardPageData &data, DateEncoding coding);

} // namespace quorvane
