#pragma once

#include "social/records/quorvane-social-dashboard.h"

#include <QString>

#include <optional>

namespace quorvane {

/// What the Social tab shows: nothing yet, a first load, the loaded dashboard, or a load that failed before any
/// dashboard arrived (with the sentence to show).
struct MenuBarSocialLoadState {
    enum class Phase { Idle, Loading, Loaded, Failed };

    Phase phase = Phase::Idle;
    /// Only while loaded.
    std::optional<QuorvaneSocialDashboard> dashboard {};
    /// Only when failed.
    QString message {};

    [[nodiscard]] static MenuBarSocialLoadState idle() { return {}; }
    [[nodiscard]] static MenuBarSocialLoadState loading() { return {Phase::Loading, std::nullopt, {}}; }
    [[nodiscard]] static MenuBarSocialLoadState loaded(QuorvaneSocialDashboard dashboard)
    {
        return {Phase::Loaded, std::move(dashboard), {}};
    }
    [[nodiscard]] static MenuBarSocialLoadState failed(QString message)
    {
        return {Phase::Failed, std::nullopt, std::move(message)};
    }

    friend bool operator==(const MenuBarSocialLoadState &, const MenuBarSocialLoadState &) = default;
};

/// The partner change in flight: the person becoming the partner, or the partner being cleared (none when the
/// loaded dashboard named no partner).
struct MenuBarSocialPartnerMutation {
    enum class Kind { Setting, Clearing };

    Kind kind = Kind::Setting;
    std::optional<QString> profileID {};

    /// Whether the change concerns the person `profileID`.
    [[nodiscard]] bool concerns(const QString &id) const { return profileID && *profileID == id; }

    friend bool operator==(const MenuBarSocialPartnerMutation &, const MenuBarSocialPartnerMutation &) = default;
};

} // namespace quorvane
