/*
 * Represents a rule as an optional allowance: present means time-limited sessions, absent means
 * blocked, and choice() is derived from that, so the two cannot disagree. Writing puts the
 * allowance's fields next to "kind" in one object. Reading takes "kind" first, then gathers the
 * friction keys leniently, works out a stack count and passes everything through the allowance's
 * normalisation before building the rule.
 */
#include "quorvane-control-opening-rule.h"

#include "foundation/json-coding.h"
#include "quorvane-control-friction-stack-settings.h"

namespace quorvane {

QuorvaneControlOpeningRule QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance allowance)
{
    QuorvaneControlOpeningRule rule;
    rule.m_allowance = std::move(allowance);
    return rule;
}

QuorvaneControlOpeningRule QuorvaneControlOpeningRule::allowNoTime()
{
    return {};
}

QuorvaneControlAccessModeChoice QuorvaneControlOpeningRule::choice() const
{
    return m_allowance ? QuorvaneControlAccessModeChoice::AllowSomeTime : QuorvaneControlAccessModeChoice::AllowNoTime;
}

const QuorvaneControlTimeLimitedAllowance *QuorvaneControlOpeningRule::allowance() const
{
    // Points into the rule itself, so it is valid only while the rule lives and is not reassigned.
    return m_allowance ? &*m_allowance : nullptr;
}

void to_json(Json &json, const QuorvaneControlOpeningRule &rule)
{
    json = Json::object();
    encode(json, "kind", rule.choice());
    if (const auto *allowance = rule.allowance()) {
        const Json fields = *allowance;
        // The allowance's keys share one object with "kind", so the allowance must not use that
        // name for a key of its own.
        for (auto field = fields.cbegin(); field != fields.cend(); ++field)
            encode(json, field.key(), field.value());
    }
}

void from_json(const Json &json, QuorvaneControlOpeningRule &rule)
{
    requireObject(json);
    switch (decode<QuorvaneControlAccessModeChoice>(json, "kind")) {
    // Returns before the other keys are read, so a blocked rule loads even without the session and
    // day limits.
    case QuorvaneControlAccessModeChoice::AllowNoTime:
        rule = QuorvaneControlOpeningRule::allowNoTime();
        return;
    case QuorvaneControlAccessModeChoice::AllowSomeTime:
        break;
    }

    // A missing friction becomes ShortWait, which also steers the count inference below.
    const auto friction = decodeOptional<QuorvaneControlFrictionPreset>(json, "friction")
                              .value_or(QuorvaneControlFrictionPreset::ShortWait);
    const auto configurations
        = decodeOptional<QList<QuorvaneControlFrictionConfiguration>>(json, "frictionConfigurations");
    const auto waitSeconds = decodeOptional<qint64>(json, "frictionWaitSeconds");
    const auto breathCount = decodeOptional<qint64>(json, "frictionBreathCount");
    const auto storedStackCount = decodeOptional<qint64>(json, "frictionStackCount");
    const auto sessionMinutes = decode<qint64>(json, "sessionMinutes");
    const auto dayLimitMinutes = decode<qint64>(json, "dayLimitMinutes");

    // Older rules stored neither a pool nor a count: infer the count from the pool as stored, or from the pool
    // such a rule stood for (the default pool for random, the friction's own settings otherwise).
    qint64 stackCount = 0;
    if (storedStackCount) {
        // A stored count takes precedence over the pool and is passed on unclamped from here.
        stackCount = *storedStackCount;
    } else if (configurations) {
        // A pool stored as an empty list still counts as stored: for Random it gives 2, not the
        // count of the default pool.
        stackCount = QuorvaneControlFrictionStackSettings::inferredStackCount(friction, *configurations);
    } else if (friction == QuorvaneControlFrictionPreset::Random) {
        // All four default entries are valid, so this gives 4.
        stackCount = QuorvaneControlFrictionStackSettings::inferredStackCount(
            friction, QuorvaneControlFrictionConfiguration::defaultConfigurations());
    } else {
        // Random is handled above, so the one-entry pool does not affect the result: 0 for
        // NoFriction, 1 for the others.
        stackCount = QuorvaneControlFrictionStackSettings::inferredStackCount(
            friction, {{friction, QuorvaneControlFrictionSettings::defaultSettings(friction)}});
    }

    rule = QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::normalized(
        friction, waitSeconds, breathCount, configurations, stackCount, sessionMinutes, dayLimitMinutes));
}

} // namespace quorvane
