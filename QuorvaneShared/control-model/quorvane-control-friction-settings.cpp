/*
 * Holds a friction's settings as one of two alternatives, a wait or a breath count, and builds,
 * inspects and serialises them. The factories wait() and mindfulBreath() are the route by which
 * defaults, resolved choices and decoded JSON become settings; they store the numbers unchecked,
 * and ranges are judged elsewhere. The accessors return null for the alternative not held, so
 * callers test the pointer instead of handling an exception. In JSON, "kind" tells which other
 * keys apply.
 */
#include "quorvane-control-friction-settings.h"

#include "foundation/json-coding.h"

#include <limits>

namespace quorvane {

qint64 QuorvaneControlMindfulBreathFrictionSettings::waitSeconds(qint64 breathCount)
{
    qint64 seconds = 0;
    // The builtin returns true when the product does not fit. As the factor is a positive 11, the
    // sign of the count tells which limit was passed: 3 breaths give 33, while a count of 10^18
    // gives the largest qint64.
    if (__builtin_mul_overflow(breathCount, secondsPerBreath, &seconds))
        return breathCount < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return seconds;
}

QuorvaneControlFrictionSettings::QuorvaneControlFrictionSettings(QuorvaneControlWaitFrictionSettings settings)
    : m_value(settings)
{
}

QuorvaneControlFrictionSettings::QuorvaneControlFrictionSettings(QuorvaneControlMindfulBreathFrictionSettings settings)
    : m_value(settings)
{
}

QuorvaneControlFrictionSettings QuorvaneControlFrictionSettings::wait(qint64 waitSeconds, bool increasesOverTime)
{
    return QuorvaneControlFrictionSettings {
        QuorvaneControlWaitFrictionSettings {.waitSeconds = waitSeconds, .increasesOverTime = increasesOverTime}};
}

QuorvaneControlFrictionSettings QuorvaneControlFrictionSettings::mindfulBreath(qint64 breathCount)
{
    return QuorvaneControlFrictionSettings {QuorvaneControlMindfulBreathFrictionSettings {.breathCount = breathCount}};
}

QuorvaneControlFrictionSettings QuorvaneControlFrictionSettings::defaultSettings(QuorvaneControlFrictionPreset preset)
{
    switch (preset) {
    case QuorvaneControlFrictionPreset::Random:
        return wait(10);
    case QuorvaneControlFrictionPreset::NoFriction:
        return wait(0);
    // This 15 is the preset's own wait; the default pool starts the same preset at 10, so changing
    // one does not change the other.
    case QuorvaneControlFrictionPreset::ShortWait:
        return wait(15);
    case QuorvaneControlFrictionPreset::MindfulBreath:
        return mindfulBreath(QuorvaneControlMindfulBreathFrictionSettings::defaultBreathCount);
    case QuorvaneControlFrictionPreset::FactsAndQuotes:
        return wait(5);
    case QuorvaneControlFrictionPreset::Minigame:
        return wait(0);
    case QuorvaneControlFrictionPreset::Legacy60SecondWait:
        return wait(60);
    }
    Q_UNREACHABLE();
}

QuorvaneControlFrictionSettings QuorvaneControlFrictionSettings::resolved(
    QuorvaneControlFrictionPreset preset, std::optional<qint64> waitSeconds, bool increasesOverTime)
{
    // Only an absent wait selects the defaults, and the increase flag is then ignored. A given 0
    // is a real wait of 0 seconds.
    if (!waitSeconds)
        return defaultSettings(preset);
    // The preset now matters only for the increase flag: 20 seconds with the flag set gives an
    // increasing wait for MindfulBreath, but a steady 20 seconds for NoFriction.
    return wait(*waitSeconds, increasesOverTime && preset != QuorvaneControlFrictionPreset::NoFriction);
}

QuorvaneControlFrictionSettings::Kind QuorvaneControlFrictionSettings::kind() const
{
    // Relies on the variant having exactly two alternatives; a third would be reported as
    // MindfulBreath.
    return std::holds_alternative<QuorvaneControlWaitFrictionSettings>(m_value) ? Kind::Wait : Kind::MindfulBreath;
}

const QuorvaneControlWaitFrictionSettings *QuorvaneControlFrictionSettings::waitSettings() const
{
    // The pointer leads into this object, so it must not outlive the settings or be used after
    // they are assigned anew.
    return std::get_if<QuorvaneControlWaitFrictionSettings>(&m_value);
}

const QuorvaneControlMindfulBreathFrictionSettings *QuorvaneControlFrictionSettings::mindfulBreathSettings() const
{
    return std::get_if<QuorvaneControlMindfulBreathFrictionSettings>(&m_value);
}

void to_json(Json &json, const QuorvaneControlWaitFrictionSettings &settings)
{
    json = Json::object();
    encode(json, "waitSeconds", settings.waitSeconds);
    encode(json, "increasesOverTime", settings.increasesOverTime);
}

void from_json(const Json &json, QuorvaneControlWaitFrictionSettings &settings)
{
    requireObject(json);
    settings = QuorvaneControlWaitFrictionSettings {.waitSeconds = decode<qint64>(json, "waitSeconds"),
        .increasesOverTime = decode<bool>(json, "increasesOverTime")};
}

void to_json(Json &json, const QuorvaneControlMindfulBreathFrictionSettings &settings)
{
    json = Json::object();
    encode(json, "breathCount", settings.breathCount);
}

void from_json(const Json &json, QuorvaneControlMindfulBreathFrictionSettings &settings)
{
    requireObject(json);
    settings = QuorvaneControlMindfulBreathFrictionSettings {.breathCount = decode<qint64>(json, "breathCount")};
}

void to_json(Json &json, const QuorvaneControlFrictionSettings &settings)
{
    json = Json::object();
    encode(json, "kind", settings.kind());
    // The fields are written flat beside "kind", not as a nested object, and only those of the
    // alternative held.
    if (const auto *wait = settings.waitSettings()) {
        encode(json, "waitSeconds", wait->waitSeconds);
        encode(json, "increasesOverTime", wait->increasesOverTime);
    } else if (const auto *breath = settings.mindfulBreathSettings()) {
        encode(json, "breathCount", breath->breathCount);
    }
}

void from_json(const Json &json, QuorvaneControlFrictionSettings &settings)
{
    requireObject(json);
    // Read first because it decides which keys are looked up; keys belonging to the other kind are
    // not read.
    switch (decode<QuorvaneControlFrictionSettings::Kind>(json, "kind")) {
    case QuorvaneControlFrictionSettings::Kind::Wait:
        settings = QuorvaneControlFrictionSettings::wait(
            decode<qint64>(json, "waitSeconds"), decodeOptional<bool>(json, "increasesOverTime").value_or(false));
        return;
    case QuorvaneControlFrictionSettings::Kind::MindfulBreath:
        settings = QuorvaneControlFrictionSettings::mindfulBreath(decode<qint64>(json, "breathCount"));
        return;
    }
}

} // namespace quorvane
