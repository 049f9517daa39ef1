#pragma once

#include "quorvane-control-friction-configuration.h"

namespace quorvane {

/// How a limited site opens for time-limited sessions: behind friction, within a day limit.
struct QuorvaneControlTimeLimitedAllowance {
    /// The chosen friction; random draws from the pool.
    QuorvaneControlFrictionPreset friction = QuorvaneControlFrictionPreset::ShortWait;
    /// Seconds the chosen friction takes: its wait, or 11 per breath.
    qint64 frictionWaitSeconds = 0;
    /// Breaths of the mindfulBreath friction; absent for every other friction.
    std::optional<qint64> frictionBreathCount;
    /// The pool. Once normalised: for random the valid configurations (or the default pool), for any other
    /// friction exactly the chosen friction's one configuration.
    QList<QuorvaneControlFrictionConfiguration> frictionConfigurations;
    /// Frictions before one session, 0...5.
    qint64 frictionStackCount = 0;
    qint64 sessionMinutes = 0;
    qint64 dayLimitMinutes = 0;

    /// A normalised allowance. Without a stack count, random stacks 2 and any other friction its inferred count.
    [[nodiscard]] static QuorvaneControlTimeLimitedAllowance make(QuorvaneControlFrictionPreset friction,
        std::optional<qint64> waitSeconds, std::optional<qint64> breathCount,
        const std::optional<QList<QuorvaneControlFrictionConfiguration>> &configurations,
        std::optional<qint64> stackCount, qint64 sessionMinutes, qint64 dayLimitMinutes);

    /// The normalisation shared by `make` and the lenient reading of stored rules, once the stack count is
    /// settled: unfitting configurations are dropped, the friction fields follow the chosen friction's settings,
    /// and the stack count is clamped into 0...5. The wait and the limits are taken unchanged.
    [[nodiscard]] static QuorvaneControlTimeLimitedAllowance normalized(QuorvaneControlFrictionPreset friction,
        std::optional<qint64> waitSeconds, std::optional<qint64> breathCount,
        const std::optional<QList<QuorvaneControlFrictionConfiguration>> &configurations, qint64 stackCount,
        qint64 sessionMinutes, qint64 dayLimitMinutes);

    /// The pool as the rest of the app reads it: random's stored pool as it is; otherwise the first stored
    /// configuration, or one made from the friction fields when the pool is empty.
    [[nodiscard]] QList<QuorvaneControlFrictionConfiguration> effectiveFrictionConfigurations() const;
    /// Random, or a wait (noFriction aside) that grows with repeated use.
    [[nodiscard]] bool escalatesFriction() const;

    friend bool operator==(const QuorvaneControlTimeLimitedAllowance &, const QuorvaneControlTimeLimitedAllowance &)
        = default;
};

/// Standing alone every key is required but "frictionBreathCount", and the value is read exactly as stored.
void to_json(Json &json, const QuorvaneControlTimeLimitedAllowance &allowance);
void from_json(const Json &json, QuorvaneControlTimeLimitedAllowance &allowance);

} // namespace quorvane
