#pragma once

#include "social/leaderboards/quorvane-social-leaderboard-pages.h"

#include "foundation/raw-value-enum.h"

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// The leaderboard the Social tab shows: its audience (the audience menu) and period (the two tabs).
namespace MenuBarSocialLeaderboard {
Q_NAMESPACE
QML_ELEMENT
enum class Scope { Friends, Global };
Q_ENUM_NS(Scope)
enum class Mode { ThisWeek, AllTime };
Q_ENUM_NS(Mode)
} // namespace MenuBarSocialLeaderboard

using MenuBarSocialLeaderboardScope = MenuBarSocialLeaderboard::Scope;
using MenuBarSocialLeaderboardMode = MenuBarSocialLeaderboard::Mode;

template <> struct RawValueTable<MenuBarSocialLeaderboardScope> {
    static constexpr std::array entries {std::pair {MenuBarSocialLeaderboardScope::Friends, std::u16string_view(u"friends")},
        std::pair {MenuBarSocialLeaderboardScope::Global, std::u16string_view(u"global")}};
};

template <> struct RawValueTable<MenuBarSocialLeaderboardMode> {
    static constexpr std::array entries {std::pair {MenuBarSocialLeaderboardMode::ThisWeek, std::u16string_view(u"thisWeek")},
        std::pair {MenuBarSocialLeaderboardMode::AllTime, std::u16string_view(u"allTime")}};
};

/// The board of a selection: friends before everyone, this week before all time.
[[nodiscard]] QuorvaneSocialLeaderboardPageKind leaderboardPageKind(
    MenuBarSocialLeaderboardScope scope, MenuBarSocialLeaderboardMode mode);

} // namespace quorvane
