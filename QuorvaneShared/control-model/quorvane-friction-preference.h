#pragma once

#include "quorvane-control-time-limited-allowance.h"

namespace quorvane {

/// The friction pool and stack count a user last chose, remembered across controls. A stored preference that
/// breaks the rules is read and kept as it is; `validated` decides whether it may be used.
struct QuorvaneFrictionPreference {
    QList<QuorvaneControlFrictionConfiguration> configurations;
    qint64 stackCount = 0;

    /// Exactly these configurations and count, unchanged, when the count is 0...5, the list is not empty, no
    /// option repeats and each configuration is one a user may pick (shortWait or the legacy wait 1...60 s,
    /// mindfulBreath 1...10 breaths, factsAndQuotes 5 s, minigame 0 s not increasing; never random or
    /// noFriction); none otherwise. Nothing is repaired or reordered.
    [[nodiscard]] static std::optional<QuorvaneFrictionPreference> validated(
        const QList<QuorvaneControlFrictionConfiguration> &configurations, qint64 stackCount);
    [[nodiscard]] static bool isValid(
        const QList<QuorvaneControlFrictionConfiguration> &configurations, qint64 stackCount);
    /// The allowance's effective pool and stack count, when they make a valid preference.
    [[nodiscard]] static std::optional<QuorvaneFrictionPreference> fromAllowance(
        const QuorvaneControlTimeLimitedAllowance &allowance);

    friend bool operator==(const QuorvaneFrictionPreference &, const QuorvaneFrictionPreference &) = default;
};

/// {"configurations", "stackCount"}, both required; the rules of `validated` are not applied on reading.
void to_json(Json &json, const QuorvaneFrictionPreference &preference);
void from_json(const Json &json, QuorvaneFrictionPreference &preference);

} // namespace quorvane
