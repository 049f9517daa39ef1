#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-gap.h"
#include "social/leaderboards/quorvane-social-leaderboard-row.h"

#include <variant>

namespace quorvane {

/// One entry of a leaderboard page: a ranked row or a gap standing for hidden ranks. In JSON, "type" ("row" or
/// "gap") names the member that holds the payload.
class QuorvaneSocialLeaderboardItem {
public:
    QuorvaneSocialLeaderboardItem() = default;
    QuorvaneSocialLeaderboardItem(QuorvaneSocialLeaderboardRow row);
    QuorvaneSocialLeaderboardItem(QuorvaneSocialLeaderboardGap gap);

    /// Null unless this is a row.
    [[nodiscard]] const QuorvaneSocialLeaderboardRow *row() const;
    /// Null unless this is a gap.
    [[nodiscard]] const QuorvaneSocialLeaderboardGap *gap() const;
    /// "row-" and the person's id for a row; the gap's own id for a gap.
    [[nodiscard]] QString id() const;

    friend bool operator==(const QuorvaneSocialLeaderboardItem &, const QuorvaneSocialLeaderboardItem &) = default;

private:
    std::variant<QuorvaneSocialLeaderboardRow, QuorvaneSocialLeaderboardGap> m_value;
};

void encodeJson(Json &json, const QuorvaneSocialLeaderboardItem &item, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialLeaderboardItem &item, DateEncoding coding);

} // namespace quorvane
