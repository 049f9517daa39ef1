/*
 * Maps each preset to the platforms that have it, and builds the list offered for a new choice by
 * dropping those mapped to None. Adding a preset means adding a case here, which also settles
 * whether it is offered.
 */
#include "quorvane-control-friction-preset.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvanePlatformAvailability QuorvaneControlFrictionPresets::availability(QuorvaneControlFrictionPreset preset)
{
    switch (preset) {
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::MindfulBreath:
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
    case QuorvaneControlFrictionPreset::Minigame:
        return QuorvanePlatformAvailability::Both;
    // None only keeps these out of the offered list; they keep their raw values, so stored data
    // can still name them.
    case QuorvaneControlFrictionPreset::Random:
    case QuorvaneControlFrictionPreset::NoFriction:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return QuorvanePlatformAvailability::None;
    }
    Q_UNREACHABLE();
}

QList<QuorvaneControlFrictionPreset> offeredFrictionPresets()
{
    // Offered means available somewhere; deriving it keeps the offered list and the availability table in step.
    QList<QuorvaneControlFrictionPreset> offered;
    for (const auto option : allCases<QuorvaneControlFrictionPreset>()) {
        if (availability(option) != QuorvanePlatformAvailability::None)
            offered.append(option);
    }
    return offered;
}

} // namespace quorvane
