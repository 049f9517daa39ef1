#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "social/records/quorvane-social-dashboard.h"

#include "foundation/date.h"

#include <QList>

namespace quorvane::PreviewSampleData {

/// The people of the social samples; none has a picture.
[[nodiscard]] QuorvaneSocialProfile signedInUserProfile();
[[nodiscard]] QuorvaneSocialProfile partnerProfile();
[[nodiscard]] QuorvaneSocialProfile friendProfile();
[[nodiscard]] QuorvaneSocialProfile thirdMemberProfile();

/// When the sample people's apps last reported their streaks: 2026-12-15 02:00:00 UTC. Leaderboard rows by XP carry
/// no such moment.
[[nodiscard]] Date sampleStreakUpdatedAt();

/// Leaderboard rows by XP.
[[nodiscard]] QList<QuorvaneSocialLeaderboardRow> sampleFriendsWeeklyRows();
[[nodiscard]] QList<QuorvaneSocialLeaderboardRow> sampleFriendsAllTimeRows();
[[nodiscard]] QList<QuorvaneSocialLeaderboardRow> sampleGlobalWeeklyRows();
[[nodiscard]] QList<QuorvaneSocialLeaderboardRow> sampleGlobalAllTimeRows();
/// The signed-in user alone, before any friend joined.
[[nodiscard]] QList<QuorvaneSocialLeaderboardRow> sampleSoloXPRows();

/// "570264", a 24-hour code with 7 minutes left at `now`.
[[nodiscard]] QuorvanePartnerCode makePartnerCode(Date now);
/// The signed-in user with a partner, a friend and small friends' and global boards.
[[nodiscard]] QuorvaneSocialDashboard makeSocialDashboard(Date now);
/// The same user before anyone joined: a partner code but no partner, no connections and no global board.
[[nodiscard]] QuorvaneSocialDashboard makeFirstStepsSocialDashboard(Date now);

/// The `make…` values above taken at the process's first use of any of them, then kept.
[[nodiscard]] const QuorvanePartnerCode &samplePartnerCode();
[[nodiscard]] const QuorvaneSocialDashboard &sampleSocialDashboard();
[[nodiscard]] const QuorvaneSocialDashboard &sampleFirstStepsSocialDashboard();

} // namespace quorvane::PreviewSampleData
