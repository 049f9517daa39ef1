/*
 * Builds the two kinds of challenge targets and writes them, and the preset that holds them, as
 * JSON objects. Which alternative the variant holds is the one record of the kind: the platform,
 * the typed accessors and the keys written are all worked out from it, so they cannot disagree.
 */
#include "quorvane-control-challenge-preset-v1.h"

#include "foundation/quorvane-json-date-coding.h"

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
    // A default-made value holds Macos, the variant's first alternative, so it reports Macos.
    return std::holds_alternative<Ios>(m_value) ? QuorvanePlatform::Ios : QuorvanePlatform::Macos;
}

const QuorvaneControlChallengeTargetsV1::Ios *QuorvaneControlChallengeTargetsV1::iosTargets() const
{
    // The pointer leads into this object's own variant, so it must not be kept after the object is
    // destroyed or assigned to.
    return std::get_if<Ios>(&m_value);
}

const QuorvaneControlChallengeTargetsV1::Macos *QuorvaneControlChallengeTargetsV1::macosTargets() const
{
    return std::get_if<Macos>(&m_value);
}

std::optional<Date> QuorvaneControlChallengePresetV1::draftEndDate() const
{
    // A Next1Week preset gives none here even when durationEndDate is set, while encodeJson still
    // writes that stored date.
    if (duration == QuorvaneControlLifetime::Next30Days || duration == QuorvaneControlLifetime::CustomDuration)
        return durationEndDate;
    return std::nullopt;
}

void to_json(Json &json, const QuorvaneControlChallengeTargetsV1 &targets)
{
    // Starting from an empty object drops whatever a reused Json held before.
    json = Json::object();
    encode(json, "kind", targets.platform());
    if (const auto *ios = targets.iosTargets()) {
        encode(json, "appNames", ios->appNames);
        encode(json, "appCount", ios->appCount);
    } else if (const auto *macos = targets.macosTargets()) {
        encode(json, "domains", macos->domains);
    }
}

void encodeJson(Json &json, const QuorvaneControlChallengePresetV1 &preset, DateEncoding coding)
{
    json = Json::object();
    encode(json, "version", preset.version);
    encode(json, "sourcePlatform", preset.sourcePlatform);
    encode(json, "name", preset.name);
    encode(json, "duration", preset.duration);
    // The end date is the one field here written with the caller's date encoding.
    encodeOptional(json, "durationEndDate", preset.durationEndDate, coding);
    encodeOptional(json, "fixedDuration", preset.fixedDuration);
    encode(json, "schedule", preset.schedule);
    encode(json, "targets", preset.targets);
    encode(json, "openingRule", preset.openingRule);
    encode(json, "overrideMethod", preset.overrideMethod);
    encode(json, "overrideSettings", preset.overrideSettings);
}

} // namespace quorvane
