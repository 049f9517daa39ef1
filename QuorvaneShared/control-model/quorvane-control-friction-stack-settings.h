#pragma once

#include "quorvane-control-friction-configuration.h"

namespace quorvane {

/// Rules of the stack count: how many frictions stand before one session.
namespace QuorvaneControlFrictionStackSettings {

inline constexpr qint64 minimumStackCount = 0;
inline constexpr qint64 maximumStackCount = 5;
/// Random friction's count when none is given.
inline constexpr qint64 defaultStackCount = 2;

[[nodiscard]] qint64 clampedStackCount(qint64 stackCount);

/// noFriction 0; any preset but random 1; random the number of its configurations, noFriction ones aside,
/// that are valid, at most 5, or 2 when there are none.
[[nodiscard]] qint64 inferredStackCount(
    QuorvaneControlFrictionPreset preset, const QList<QuorvaneControlFrictionConfiguration> &configurations);

} // namespace QuorvaneControlFrictionStackSettings

} // namespace quorvane
