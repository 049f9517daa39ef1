/*
 * Holds a challenge's targets as either iOS apps or macOS domains, and decides which presets hand
 * their end date to a draft. The two factories are matched by two getters, of which only the one
 * for the platform held returns a pointer.
 */
#include "quorvane-control-challenge-preset-v1.h"

namespace quorvane {

QuorvaneControlChallengeTargetsV1 QuorvaneControlChallengeTargetsV1::ios(QStringList appNames, qint64 appCount)
{
    QuorvaneControlChallengeTargetsV1 targets;
    targets.m_value = Ios {.appNames = std::move(appNames), .appCount = appCount};
    return targets;
}

QuorvaneControlChallengeTargetsV1 QuorvaneControlChallengeTargetsV1::macos(QStringList domains)
{
    QuorvaneControlChallengeTargetsV1 targets;
    targets.m_value = Macos {.domains = std::move(domains)};
    return targets;
}

QuorvanePlatform QuorvaneControlChallengeTargetsV1::platform() const
{
    return std::holds_alternative<Ios>(m_value) ? QuorvanePlatform::Ios : QuorvanePlatform::Macos;
}

const QuorvaneControlChallengeTargetsV1::Ios *QuorvaneControlChallengeTargetsV1::iosTargets() const
{
    // Null when the targets are for macOS. The pointer leads into this object, so it must not
    // outlive it.
    return std::get_if<Ios>(&m_value);
}

const QuorvaneControlChallengeTargetsV1::Macos *QuorvaneControlChallengeTargetsV1::macosTargets() const
{
    return std::get_if<Macos>(&m_value);
}

std::optional<Date> QuorvaneControlChallengePresetV1::draftEndDate() const
{
    // For other lifetimes a date in the preset is ignored, and the caller gets none.
    if (duration == QuorvaneControlLifetime::Next30Days || duration == QuorvaneControlLifetime::CustomDuration)
        return durationEndDate;
    return std::nullopt;
}

} // namespace quorvane
