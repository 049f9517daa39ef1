#pragma once

#include "quorvane-platform-availability.h"

#include <QObject>

#include <optional>

namespace quorvane {

namespace QuorvaneOverrideMethods {
Q_NAMESPACE

/// How the user may get past a control once its time is used up or it blocks outright; stored as the
/// control's "unlockMethod".
enum class QuorvaneOverrideMethod { PartnerCode, LongWait, MindfulPause, NoWayOut };
Q_ENUM_NS(QuorvaneOverrideMethod)

} // namespace QuorvaneOverrideMethods

using QuorvaneOverrideMethod = QuorvaneOverrideMethods::QuorvaneOverrideMethod;

template <> struct RawValueTable<QuorvaneOverrideMethod> {
    static constexpr std::array entries {
        std::pair {QuorvaneOverrideMethod::PartnerCode, std::u16string_view(u"partnerCode")},
        std::pair {QuorvaneOverrideMethod::LongWait, std::u16string_view(u"beforeScrollWait10Minutes")},
        std::pair {QuorvaneOverrideMethod::MindfulPause, std::u16string_view(u"mindfulPause")},
        std::pair {QuorvaneOverrideMethod::NoWayOut, std::u16string_view(u"strictBlock")}};
};

namespace QuorvaneOverrideMethods {
// Beside the enumeration, where argument-dependent lookup finds it.
[[nodiscard]] QuorvanePlatformAvailability availability(QuorvaneOverrideMethod method);
} // namespace QuorvaneOverrideMethods

/// The methods offered for a new choice, in the composer's order. A control that holds another keeps it.
[[nodiscard]] QList<QuorvaneOverrideMethod> offeredOverrideMethods();

/// Whether a change of method leaves the partner code for a wait or for no way out; false when either is absent.
[[nodiscard]] bool isSwitchFromPartnerCode(
    std::optional<QuorvaneOverrideMethod> from, std::optional<QuorvaneOverrideMethod> to);

} // namespace quorvane
