#pragma once

#include "quorvane-friction-preference.h"

namespace quorvane {

/// Which friction a newly created control starts with.
namespace QuorvaneFreshControlFrictionPolicy {

/// The default pool with a stack count of 2.
[[nodiscard]] const QuorvaneFrictionPreference &defaultPreference();

/// The saved configurations and count when they are given and valid; the default preference otherwise.
[[nodiscard]] QuorvaneFrictionPreference preference(
    const std::optional<QList<QuorvaneControlFrictionConfiguration>> &savedConfigurations, qint64 savedStackCount);

} // namespace QuorvaneFreshControlFrictionPolicy

} // namespace quorvane
