#pragma once

#include "quorvane-platform-availability.h"

#include <QObject>

namespace quorvane {

namespace QuorvaneControlFrictionPresets {
Q_NAMESPACE

/// The friction a user meets before a session starts. Several raw values are older names kept for stored data.
enum class QuorvaneControlFrictionPreset {
    Random,
    NoFriction,
    ShortWait,
    MindfulBreath,
    FactsAndQuotes,
    Minigame,
    Legacy60SecondWait,
};
Q_ENUM_NS(QuorvaneControlFrictionPreset)

} // namespace QuorvaneControlFrictionPresets

using QuorvaneControlFrictionPreset = QuorvaneControlFrictionPresets::QuorvaneControlFrictionPreset;

template <> struct RawValueTable<QuorvaneControlFrictionPreset> {
    static constexpr std::array entries {
        std::pair {QuorvaneControlFrictionPreset::Random, std::u16string_view(u"random")},
        std::pair {QuorvaneControlFrictionPreset::NoFriction, std::u16string_view(u"noFriction")},
        std::pair {QuorvaneControlFrictionPreset::ShortWait, std::u16string_view(u"wait15Seconds")},
        std::pair {QuorvaneControlFrictionPreset::MindfulBreath, std::u16string_view(u"mindfulBreath")},
        std::pair {QuorvaneControlFrictionPreset::FactsAndQuotes, std::u16string_view(u"factsAndQuotes")},
        std::pair {QuorvaneControlFrictionPreset::Minigame, std::u16string_view(u"minigame")},
        std::pair {QuorvaneControlFrictionPreset::Legacy60SecondWait, std::u16string_view(u"wait60Seconds")}};
};

namespace QuorvaneControlFrictionPresets {
// Beside the enumeration, where argument-dependent lookup finds it.
[[nodiscard]] QuorvanePlatformAvailability availability(QuorvaneControlFrictionPreset preset);
} // namespace QuorvaneControlFrictionPresets

/// The presets offered for a new choice, in the composer's order. A control that holds another keeps it.
[[nodiscard]] QList<QuorvaneControlFrictionPreset> offeredFrictionPresets();

} // namespace quorvane
