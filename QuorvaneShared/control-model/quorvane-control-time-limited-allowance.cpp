/*
 * Builds and interprets the rule that lets a site open for limited sessions after some friction.
 * Construction settles the stack count, filters the offered configurations, picks the settings of
 * the chosen friction and derives the separate wait and breath fields from them, so that these
 * agree with the pool. Reading from JSON skips that normalisation, which is why the query methods
 * cope with pools that construction would not produce. Escalation is judged on the effective pool,
 * not on the stored one.
 */
#include "quorvane-control-time-limited-allowance.h"

#include "foundation/json-coding.h"
#include "quorvane-control-friction-stack-settings.h"

#include <algorithm>

namespace quorvane {

namespace {

// Keeps the input order, which matters because the first match is chosen later. An absent list and
// a list without valid entries both give an empty result, so callers treat them alike.
QList<QuorvaneControlFrictionConfiguration> validConfigurations(
    const std::optional<QList<QuorvaneControlFrictionConfiguration>> &configurations)
{
    QList<QuorvaneControlFrictionConfiguration> valid;
    if (!configurations)
        return valid;
    std::copy_if(configurations->cbegin(), configurations->cend(), std::back_inserter(valid),
        [](const auto &configuration) { return configuration.isValid(); });
    return valid;
}

} // namespace

QuorvaneControlTimeLimitedAllowance QuorvaneControlTimeLimitedAllowance::make(QuorvaneControlFrictionPreset friction,
    std::optional<qint64> waitSeconds, std::optional<qint64> breathCount,
    const std::optional<QList<QuorvaneControlFrictionConfiguration>> &configurations, std::optional<qint64> stackCount,
    qint64 sessionMinutes, qint64 dayLimitMinutes)
{
    // Without a count, random stacks the default; any other friction keeps one configuration, whose count
    // follows from its preset alone.
    const qint64 resolvedStackCount = stackCount ? *stackCount
        : friction == QuorvaneControlFrictionPreset::Random
        ? QuorvaneControlFrictionStackSettings::defaultStackCount
        : QuorvaneControlFrictionStackSettings::inferredStackCount(
            friction, {{friction, QuorvaneControlFrictionSettings::defaultSettings(friction)}});
    // Only the stack count is settled before this call; an explicit count is passed on even when
    // out of range, because the clamping happens in `normalized`.
    return normalized(
        friction, waitSeconds, breathCount, configurations, resolvedStackCount, sessionMinutes, dayLimitMinutes);
}

QuorvaneControlTimeLimitedAllowance QuorvaneControlTimeLimitedAllowance::normalized(
    QuorvaneControlFrictionPreset friction, std::optional<qint64> waitSeconds, std::optional<qint64> breathCount,
    const std::optional<QList<QuorvaneControlFrictionConfiguration>> &configurations, qint64 stackCount,
    qint64 sessionMinutes, qint64 dayLimitMinutes)
{
    // Filtering comes before the search, so an invalid configuration of the chosen friction counts
    // as missing and its settings are rebuilt from the arguments.
    const QList<QuorvaneControlFrictionConfiguration> valid = validConfigurations(configurations);

    // With duplicates for the same friction the first valid one wins.
    const auto chosen = std::find_if(valid.cbegin(), valid.cend(),
        [friction](const auto &configuration) { return configuration.option == friction; });
    // Settings come from a matching configuration if there is one, and `waitSeconds` and
    // `breathCount` are then ignored. For example, a valid configuration for the chosen friction
    // prevails over a `waitSeconds` of 30. Without a match, mindful breath uses the breath count
    // or its default, and the other frictions use the wait.
    QuorvaneControlFrictionSettings settings;
    if (chosen != valid.cend())
        settings = chosen->settings;
    else if (friction == QuorvaneControlFrictionPreset::MindfulBreath)
        settings = QuorvaneControlFrictionSettings::mindfulBreath(
            breathCount.value_or(QuorvaneControlMindfulBreathFrictionSettings::defaultBreathCount));
    else
        settings = QuorvaneControlFrictionSettings::resolved(friction, waitSeconds, false);

    QuorvaneControlTimeLimitedAllowance allowance;
    allowance.friction = friction;
    // Both fields are taken from the chosen settings rather than the arguments, so they cannot
    // disagree with the pool. Settings of neither type leave the wait at 0 and the breath count
    // absent.
    if (const auto *breath = settings.mindfulBreathSettings()) {
        allowance.frictionWaitSeconds = breath->waitSeconds();
        allowance.frictionBreathCount = breath->breathCount;
    } else if (const auto *wait = settings.waitSettings()) {
        allowance.frictionWaitSeconds = wait->waitSeconds;
    }
    // Random keeps the whole pool to draw from and must not end up with none here, hence the
    // default. Any other friction drops configurations offered for different frictions.
    if (friction == QuorvaneControlFrictionPreset::Random)
        allowance.frictionConfigurations
            = valid.isEmpty() ? QuorvaneControlFrictionConfiguration::defaultConfigurations() : valid;
    else
        allowance.frictionConfigurations = {{friction, settings}};
    // Clamped here so that explicit, default and inferred counts all pass through the same limit.
    allowance.frictionStackCount = QuorvaneControlFrictionStackSettings::clampedStackCount(stackCount);
    allowance.sessionMinutes = sessionMinutes;
    allowance.dayLimitMinutes = dayLimitMinutes;
    return allowance;
}

QList<QuorvaneControlFrictionConfiguration> QuorvaneControlTimeLimitedAllowance::effectiveFrictionConfigurations() const
{
    // Returned even when empty; only construction fills in the default pool.
    if (friction == QuorvaneControlFrictionPreset::Random)
        return frictionConfigurations;
    // Later entries are ignored, and the first is used even if its option differs from `friction`.
    if (!frictionConfigurations.isEmpty())
        return {frictionConfigurations.first()};
    if (friction == QuorvaneControlFrictionPreset::MindfulBreath)
        return {{friction,
            QuorvaneControlFrictionSettings::mindfulBreath(
                frictionBreathCount.value_or(QuorvaneControlMindfulBreathFrictionSettings::defaultBreathCount))}};
    // Reached with an empty pool, as in a default-constructed value; the separate wait field is
    // then the only source.
    return {{friction, QuorvaneControlFrictionSettings::wait(frictionWaitSeconds)}};
}

bool QuorvaneControlTimeLimitedAllowance::escalatesFriction() const
{
    if (friction == QuorvaneControlFrictionPreset::Random)
        return true;
    // Going through the effective pool means that an increasing wait in a second stored entry does
    // not count for a fixed friction.
    const auto configurations = effectiveFrictionConfigurations();
    return std::any_of(configurations.cbegin(), configurations.cend(), [](const auto &configuration) {
        const auto *wait = configuration.settings.waitSettings();
        // The pointer test must come before the dereference, since settings without a plain wait
        // yield null.
        return configuration.option != QuorvaneControlFrictionPreset::NoFriction && wait && wait->increasesOverTime;
    });
}

void to_json(Json &json, const QuorvaneControlTimeLimitedAllowance &allowance)
{
    json = Json::object();
    encode(json, "friction", allowance.friction);
    encode(json, "frictionWaitSeconds", allowance.frictionWaitSeconds);
    encodeOptional(json, "frictionBreathCount", allowance.frictionBreathCount);
    encode(json, "frictionConfigurations", allowance.frictionConfigurations);
    encode(json, "frictionStackCount", allowance.frictionStackCount);
    encode(json, "sessionMinutes", allowance.sessionMinutes);
    encode(json, "dayLimitMinutes", allowance.dayLimitMinutes);
}

void from_json(const Json &json, QuorvaneControlTimeLimitedAllowance &allowance)
{
    requireObject(json);
    // Decoding fills a local value that replaces the target only at the end, so an exception
    // halfway leaves the target as it was.
    QuorvaneControlTimeLimitedAllowance read;
    read.friction = decode<QuorvaneControlFrictionPreset>(json, "friction");
    read.frictionWaitSeconds = decode<qint64>(json, "frictionWaitSeconds");
    read.frictionBreathCount = decodeOptional<qint64>(json, "frictionBreathCount");
    read.frictionConfigurations = decode<QList<QuorvaneControlFrictionConfiguration>>(json, "frictionConfigurations");
    read.frictionStackCount = decode<qint64>(json, "frictionStackCount");
    read.sessionMinutes = decode<qint64>(json, "sessionMinutes");
    read.dayLimitMinutes = decode<qint64>(json, "dayLimitMinutes");
    allowance = std::move(read);
}

} // namespace quorvane
