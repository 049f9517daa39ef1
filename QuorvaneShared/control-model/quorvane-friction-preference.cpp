/*
 * Checks a friction pool with its stack count and reads and writes the pair as JSON. Each
 * configuration must fit the rule for its own option, and the list as a whole must be non-empty
 * and free of repeats. The validity test and the conversion from an allowance both go through the
 * same validation, while reading from JSON bypasses it, so a loaded preference must be validated
 * before use.
 */
#include "quorvane-friction-preference.h"

#include "foundation/json-coding.h"
#include "quorvane-control-friction-stack-settings.h"

#include <set>

namespace quorvane {

namespace {

// Both bounds are inclusive. Settings that hold no wait give a null pointer and therefore false.
bool hasWaitWithin(const QuorvaneControlFrictionSettings &settings, qint64 minimum, qint64 maximum)
{
    const auto *wait = settings.waitSettings();
    return wait && wait->waitSeconds >= minimum && wait->waitSeconds <= maximum;
}

// The option selects the rule and the settings must satisfy it, so a mismatched pair fails: a
// short wait carrying breath settings, or one of 61 seconds, is not pickable.
bool isPickable(const QuorvaneControlFrictionConfiguration &configuration)
{
    switch (configuration.option) {
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return hasWaitWithin(configuration.settings, 1, 60);
    case QuorvaneControlFrictionPreset::MindfulBreath: {
        const auto *breath = configuration.settings.mindfulBreathSettings();
        return breath && breath->breathCount >= QuorvaneControlMindfulBreathFrictionSettings::minimumBreathCount
            && breath->breathCount <= QuorvaneControlMindfulBreathFrictionSettings::maximumBreathCount;
    }
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        // Equal bounds demand exactly 5 seconds.
        return hasWaitWithin(configuration.settings, 5, 5);
    case QuorvaneControlFrictionPreset::Minigame: {
        const auto *wait = configuration.settings.waitSettings();
        // Checked directly because the wait helper ignores the increasing flag; for the other wait
        // options that flag has no influence on the result.
        return wait && wait->waitSeconds == 0 && !wait->increasesOverTime;
    }
    case QuorvaneControlFrictionPreset::Random:
    case QuorvaneControlFrictionPreset::NoFriction:
        return false;
    }
    Q_UNREACHABLE();
}

} // namespace

std::optional<QuorvaneFrictionPreference> QuorvaneFrictionPreference::validated(
    const QList<QuorvaneControlFrictionConfiguration> &configurations, qint64 stackCount)
{
    // The count is not compared with the list's length, so a count of 5 with a single
    // configuration passes, and a count of 0 still needs a non-empty list.
    if (stackCount < QuorvaneControlFrictionStackSettings::minimumStackCount
        || stackCount > QuorvaneControlFrictionStackSettings::maximumStackCount || configurations.isEmpty())
        return std::nullopt;
    std::set<QuorvaneControlFrictionPreset> seen;
    for (const auto &configuration : configurations) {
        // Insertion reports false for an option already seen. Only the option is the key, so two
        // short waits of 10 and 20 seconds count as a repeat and reject the whole list.
        if (!isPickable(configuration) || !seen.insert(configuration.option).second)
            return std::nullopt;
    }
    return QuorvaneFrictionPreference {.configurations = configurations, .stackCount = stackCount};
}

bool QuorvaneFrictionPreference::isValid(
    const QList<QuorvaneControlFrictionConfiguration> &configurations, qint64 stackCount)
{
    return validated(configurations, stackCount).has_value();
}

std::optional<QuorvaneFrictionPreference> QuorvaneFrictionPreference::fromAllowance(
    const QuorvaneControlTimeLimitedAllowance &allowance)
{
    // Uses the allowance's effective configurations, which then face the same rules as a saved
    // pool.
    return validated(allowance.effectiveFrictionConfigurations(), allowance.frictionStackCount);
}

void to_json(Json &json, const QuorvaneFrictionPreference &preference)
{
    json = Json::object();
    encode(json, "configurations", preference.configurations);
    encode(json, "stackCount", preference.stackCount);
}

void from_json(const Json &json, QuorvaneFrictionPreference &preference)
{
    requireObject(json);
    // Both values are decoded before the assignment, so an exception from either leaves the target
    // unchanged.
    preference = QuorvaneFrictionPreference {
        .configurations = decode<QList<QuorvaneControlFrictionConfiguration>>(json, "configurations"),
        .stackCount = decode<qint64>(json, "stackCount")};
}

} // namespace quorvane
