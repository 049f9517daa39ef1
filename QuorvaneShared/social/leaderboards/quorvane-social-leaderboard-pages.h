#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-page.h"

namespace quorvane {

/// One board by audience (friends or everyone) and period (this week or all time), in this order.
enum class QuorvaneSocialLeaderboardPageKind { FriendsThisWeekXP, FriendsAllTimeXP, GlobalThisWeekXP, GlobalAllTimeXP };

template <> struct RawValueTable<QuorvaneSocialLeaderboardPageKind> {
    static constexpr std::array entries {
        std::pair {QuorvaneSocialLeaderboardPageKind::FriendsThisWeekXP, std::u16string_view(u"friendsThisWeekXP")},
        std::pair {QuorvaneSocialLeaderboardPageKind::FriendsAllTimeXP, std::u16string_view(u"friendsAllTimeXP")},
        std::pair {QuorvaneSocialLeaderboardPageKind::GlobalThisWeekXP, std::u16string_view(u"globalThisWeekXP")},
        std::pair {QuorvaneSocialLeaderboardPageKind::GlobalAllTimeXP, std::u16string_view(u"globalAllTimeXP")}};
};

/// The four server-paginated boards of a dashboard.
struct QuorvaneSocialLeaderboardPages {
    QuorvaneSocialLeaderboardPage friendsThisWeekXP {};
    QuorvaneSocialLeaderboardPage friendsAllTimeXP {};
    QuorvaneSocialLeaderboardPage globalThisWeekXP {};
    QuorvaneSocialLeaderboardPage globalAllTimeXP {};

    [[nodiscard]] const QuorvaneSocialLeaderboardPage &page(QuorvaneSocialLeaderboardPageKind kind) const;

    friend bool operator==(const QuorvaneSocialLeaderboardPages &, const QuorvaneSocialLeaderboardPages &) = default;
};

/// Every page is required, under its kind's raw value.
void encodeJson(Json &json, const QuorvaneSocialLeaderboardPages &pages, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialLeaderboardPages &pages, DateEncoding coding);

} // namespace quorvane
