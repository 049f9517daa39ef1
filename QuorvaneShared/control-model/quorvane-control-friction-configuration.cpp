/*
 * Ties each friction preset to the settings it accepts, supplies the default pool, and converts a
 * configuration to and from JSON. The validity check picks a rule by option and reads the settings
 * through pointers that are null for the other kind, so a mismatched kind fails instead of being
 * misread. Decoding does not run that check: a stored configuration loads as it stands, and code
 * that cares, such as the stack count inference, calls isValid() itself.
 */
#include "quorvane-control-friction-configuration.h"

#include "foundation/json-coding.h"

namespace quorvane {

namespace {

bool isWaitWithin(const QuorvaneControlFrictionSettings &settings, qint64 minimum, qint64 maximum)
{
    // Null when the settings hold breaths, so the wrong kind fails whatever range is asked for.
    const auto *wait = settings.waitSettings();
    return wait && wait->waitSeconds >= minimum && wait->waitSeconds <= maximum;
}

bool isSteadyWaitOf(const QuorvaneControlFrictionSettings &settings, qint64 seconds)
{
    const auto *wait = settings.waitSettings();
    return wait && wait->waitSeconds == seconds && !wait->increasesOverTime;
}

} // namespace

bool QuorvaneControlFrictionConfiguration::isValid() const
{
    switch (option) {
    case QuorvaneControlFrictionPreset::Random:
        return isSteadyWaitOf(settings, 10);
    case QuorvaneControlFrictionPreset::NoFriction:
        return isWaitWithin(settings, 0, 0);
    case QuorvaneControlFrictionPreset::ShortWait:
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        // Both ends are included: 1 and 60 pass, 0 and 61 fail. An increasing wait passes too, as
        // only the seconds are compared.
        return isWaitWithin(settings, 1, 60);
    case QuorvaneControlFrictionPreset::MindfulBreath: {
        const auto *breath = settings.mindfulBreathSettings();
        return breath && breath->breathCount >= QuorvaneControlMindfulBreathFrictionSettings::minimumBreathCount
            && breath->breathCount <= QuorvaneControlMindfulBreathFrictionSettings::maximumBreathCount;
    }
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        return isWaitWithin(settings, 5, 5);
    case QuorvaneControlFrictionPreset::Minigame:
        return isSteadyWaitOf(settings, 0);
    }
    // Each preset returns above. A new one needs its own case, because reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

const QList<QuorvaneControlFrictionConfiguration> &QuorvaneControlFrictionConfiguration::defaultConfigurations()
{
    // The short wait starts at 10 seconds here, not at its preset's 15.
    static const QList<QuorvaneControlFrictionConfiguration> configurations {
        {QuorvaneControlFrictionPreset::ShortWait, QuorvaneControlFrictionSettings::wait(10)},
        {QuorvaneControlFrictionPreset::MindfulBreath, QuorvaneControlFrictionSettings::mindfulBreath(1)},
        {QuorvaneControlFrictionPreset::FactsAndQuotes, QuorvaneControlFrictionSettings::wait(5)},
        {QuorvaneControlFrictionPreset::Minigame, QuorvaneControlFrictionSettings::wait(0)},
    };
    // Built once on the first call and kept until the program ends, so callers may hold the
    // reference.
    return configurations;
}

void to_json(Json &json, const QuorvaneControlFrictionConfiguration &configuration)
{
    json = Json::object();
    encode(json, "option", configuration.option);
    encode(json, "settings", configuration.settings);
}

void from_json(const Json &json, QuorvaneControlFrictionConfiguration &configuration)
{
    requireObject(json);
    configuration
        = QuorvaneControlFrictionConfiguration {.option = decode<QuorvaneControlFrictionPreset>(json, "option"),
            .settings = decode<QuorvaneControlFrictionSettings>(json, "settings")};
}

} // namespace quorvane
