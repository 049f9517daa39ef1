/*
 * Bounds the number of frictions before a session, and infers that number from a preset and its
 * pool when none was stored. Only Random looks at the pool; the other presets have a fixed answer.
 */
#include "quorvane-control-friction-stack-settings.h"

#include <algorithm>

namespace quorvane::QuorvaneControlFrictionStackSettings {

qint64 clampedStackCount(qint64 stackCount)
{
    return std::clamp(stackCount, minimumStackCount, maximumStackCount);
}

qint64 inferredStackCount(
    QuorvaneControlFrictionPreset preset, const QList<QuorvaneControlFrictionConfiguration> &configurations)
{
    switch (preset) {
    case QuorvaneControlFrictionPreset::NoFriction:
        return 0;
    case QuorvaneControlFrictionPreset::Random: {
        const auto counted
            = std::count_if(configurations.cbegin(), configurations.cend(), [](const auto &configuration) {
                  // A NoFriction entry of 0 seconds is valid in itself, so it has to be excluded
                  // by its option.
                  return configuration.option != QuorvaneControlFrictionPreset::NoFriction && configuration.isValid();
              });
        // Seven usable entries give 5, three give 3, and none, including an empty pool, gives 2.
        return counted == 0 ? defaultStackCount : std::min<qint64>(counted, maximumStackCount);
    }
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::MindfulBreath:
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
    case QuorvaneControlFrictionPreset::Minigame:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return 1;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane::QuorvaneControlFrictionStackSettings
