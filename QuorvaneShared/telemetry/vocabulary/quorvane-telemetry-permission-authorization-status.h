/*
 * Ties each permission state to the snake-case text that stands for it in telemetry, so code can
 * branch on the enum while the text stays in one table.
 */
#pragma once

#include "foundation/raw-value-enum.h"

namespace quorvane {

/// A permission's state; also exactly the outcomes the hub accepts for "permission_status_changed".
enum class QuorvaneTelemetryPermissionAuthorizationStatus {
    Granted,
    Denied,
    NotDetermined,
    Unavailable,
};

// The enum carries no text itself, so a new enumerator needs its entry here.
template <> struct RawValueTable<QuorvaneTelemetryPermissionAuthorizationStatus> {
    static constexpr std::array entries {
        std::pair {QuorvaneTelemetryPermissionAuthorizationStatus::Granted, std::u16string_view(u"granted")},
        std::pair {QuorvaneTelemetryPermissionAuthorizationStatus::Denied, std::u16string_view(u"denied")},
        std::pair {
            QuorvaneTelemetryPermissionAuthorizationStatus::NotDetermined, std::u16string_view(u"not_determined")},
        std::pair {QuorvaneTelemetryPermissionAuthorizationStatus::Unavailable, std::u16string_view(u"unavailable")}};
};

} // namespace quorvane
