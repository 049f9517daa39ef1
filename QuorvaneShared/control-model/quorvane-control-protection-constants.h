#pragma once

#include "foundation/date.h"

#include <QtGlobal>

namespace quorvane {

namespace QuorvaneOverridePolicy {

/// A long wait is set in minutes and waited in seconds.
inline constexpr qint64 secondsPerLongWaitMinute = 60;

} // namespace QuorvaneOverridePolicy

namespace QuorvaneControlHardcoreModePolicy {

/// How long a satisfied requirement authorises protected actions on a control.
inline constexpr TimeInterval protectionGrantDuration = 3600.0;
/// A started wait stays usable until this many times its duration after its start.
inline constexpr double protectionWaitValidityFactor = 3.0;
/// How long a no-way-out control cannot be changed at all after it was committed.
inline constexpr TimeInterval noWayOutLockDuration = 86400.0;
/// The wait a no-way-out control asks for once that lock has passed.
inline constexpr qint64 noWayOutWaitSeconds = 600;

} // namespace QuorvaneControlHardcoreModePolicy

} // namespace quorvane
