#pragma once

#include "quorvane-resolved-friction.h"

#include "control-model/quorvane-control-friction-configuration.h"

#include <QList>
#include <QStringView>

namespace quorvane {

/// Turns a friction pool and a stack count into the frictions of one unlock attempt. The choice looks random but
/// is repeatable: the same pool, count, seed key and attempt always give the same frictions in the same order.
///
/// Seed keys are opaque here. Callers build them from stable text only (a control's identifier as upper-case
/// UUID text, the site's host, the day key, joined with "|"), so that a relaunch shows the same frictions.
namespace QuorvaneRandomFrictionResolver {

/// No attempt resolves more frictions than this.
inline constexpr qint64 maximumFrictionCount = 5;
/// The fourth repeated attempt and every later one wait 16 times as long.
inline constexpr qint64 maximumEscalationExponent = 4;

/// `stackCount` frictions (at most 5) drawn from `candidatePool(configurations)` without repeating an option
/// until every option of the pool has been used, in presentation order. With escalation on, a repeated attempt
/// (`attempt` above 0) draws with other keys and multiplies increasing waits by 2, 4, 8, then 16.
[[nodiscard]] QList<QuorvaneResolvedFriction> resolve(const QList<QuorvaneControlFrictionConfiguration> &configurations,
    qint64 stackCount, QStringView seedKey, qint64 attempt, bool escalationDisabled = false);

/// The configurations whose settings fit their option (random and noFriction never do), the first of each
/// option only, in the given order; the default pool when none is left. Never empty.
[[nodiscard]] QList<QuorvaneControlFrictionConfiguration> candidatePool(
    const QList<QuorvaneControlFrictionConfiguration> &configurations);

/// fnv1a64(text) modulo `count`; 0 when `count` is 0 or less.
[[nodiscard]] qsizetype stableIndex(QStringView text, qsizetype count);

/// The 64-bit FNV-1a hash of the text's UTF-8 bytes, wrapping modulo 2^64.
[[nodiscard]] quint64 fnv1a64(QStringView text);

/// Minigames first, everything else after them; pick order within each group.
[[nodiscard]] QList<QuorvaneResolvedFriction> presentationOrder(QList<QuorvaneResolvedFriction> frictions);

} // namespace QuorvaneRandomFrictionResolver

} // namespace quorvane
