#pragma once

#include "foundation/raw-value-enum.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Which gap of a page: before the rows around the current user (or after the first rows when the user is not on
/// the board), or after them.
enum class QuorvaneSocialLeaderboardGapPosition { Leading, Trailing };

template <> struct RawValueTable<QuorvaneSocialLeaderboardGapPosition> {
    static constexpr std::array entries {
        std::pair {QuorvaneSocialLeaderboardGapPosition::Leading, std::u16string_view(u"leading")},
        std::pair {QuorvaneSocialLeaderboardGapPosition::Trailing, std::u16string_view(u"trailing")}};
};

/// A run of hidden ranks on a leaderboard page.
struct QuorvaneSocialLeaderboardGap {
    QuorvaneSocialLeaderboardGapPosition position = QuorvaneSocialLeaderboardGapPosition::Leading;
    /// Rank of the first hidden row.
    qint64 firstRank = 0;
    /// Rank of the last hidden row.
    qint64 lastRank = 0;
    /// Several hidden rows may share a rank.
    qint64 hiddenRowCount = 0;
    /// Fetches the hidden rows; absent on gaps the client builds.
    std::optional<QString> cursor {};

    /// The cursor itself, else "omitted-ranks-<position>-<first>-<last>-<count>".
    [[nodiscard]] QString id() const;
    /// The spoken description: "Rank 4 hidden", "5 more entries hidden, tied at rank 12" or "Ranks 4 through 9,
    /// 6 more hidden".
    [[nodiscard]] QString accessibilityLabel() const;

    friend bool operator==(const QuorvaneSocialLeaderboardGap &, const QuorvaneSocialLeaderboardGap &) = default;
};

/// "cursor" is left out when absent, and reads as absent when missing or null.
void to_json(Json &json, const QuorvaneSocialLeaderboardGap &gap);
void from_json(const Json &json, QuorvaneSocialLeaderboardGap &gap);

} // namespace quorvane
