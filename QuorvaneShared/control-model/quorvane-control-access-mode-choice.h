#pragma once

#include "quorvane-platform-availability.h"

#include <QString>

namespace quorvane {

/// Whether a limited site gets some time each day. The raw values are also the opening rule's "kind".
enum class QuorvaneControlAccessModeChoice { AllowSomeTime, AllowNoTime };

template <> struct RawValueTable<QuorvaneControlAccessModeChoice> {
    static constexpr std::array entries {
        std::pair {QuorvaneControlAccessModeChoice::AllowSomeTime, std::u16string_view(u"timeLimitedSessions")},
        std::pair {QuorvaneControlAccessModeChoice::AllowNoTime, std::u16string_view(u"blockedUnlessUnlocked")}};
};

[[nodiscard]] QString title(QuorvaneControlAccessModeChoice choice);
/// The explanation under the title.
[[nodiscard]] QString detailText(QuorvaneControlAccessModeChoice choice);
[[nodiscard]] QuorvanePlatformAvailability availability(QuorvaneControlAccessModeChoice choice);
[[nodiscard]] QList<QuorvaneControlAccessModeChoice> offeredAccessModeChoices();

} // namespace quorvane
