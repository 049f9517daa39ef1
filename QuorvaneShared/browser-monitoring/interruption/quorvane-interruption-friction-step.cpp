/*
 * Holds one friction step as a variant, so a step carries just the data of its own kind. The
 * static builders wrap their arguments in the matching alternative, and the accessors return
 * nothing when another alternative is active. JSON coding switches on the kind in both directions,
 * writing through the accessors and reading through the builders.
 */
#include "quorvane-interruption-friction-step.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvaneInterruptionFrictionStep::QuorvaneInterruptionFrictionStep(
    std::variant<MinigameStep, WaitStep, BreathStep, ReflectionStep> value)
    : m_value(std::move(value))
{
}

QuorvaneInterruptionFrictionStep QuorvaneInterruptionFrictionStep::wait(qint64 durationSeconds)
{
    // The duration is taken as given, without a range check.
    return QuorvaneInterruptionFrictionStep {WaitStep {durationSeconds}};
}

QuorvaneInterruptionFrictionStep QuorvaneInterruptionFrictionStep::breath(QuorvaneBreathExercise exercise)
{
    return QuorvaneInterruptionFrictionStep {BreathStep {exercise}};
}

QuorvaneInterruptionFrictionStep QuorvaneInterruptionFrictionStep::reflection(
    QuorvaneReflectionPrompt prompt, qint64 durationSeconds)
{
    return QuorvaneInterruptionFrictionStep {ReflectionStep {std::move(prompt), durationSeconds}};
}

QuorvaneInterruptionFrictionStep QuorvaneInterruptionFrictionStep::minigame()
{
    return QuorvaneInterruptionFrictionStep {MinigameStep {}};
}

QuorvaneInterruptionFrictionStep::Kind QuorvaneInterruptionFrictionStep::kind() const
{
    if (std::holds_alternative<WaitStep>(m_value))
        return Kind::Wait;
    if (std::holds_alternative<BreathStep>(m_value))
        return Kind::Breath;
    if (std::holds_alternative<ReflectionStep>(m_value))
        return Kind::Reflection;
    // Only `MinigameStep` is left here. It is the variant's first alternative, so a
    // default-constructed step also ends up on this line. A new alternative needs its own test
    // above, or it would be reported as a minigame.
    return Kind::Minigame;
}

std::optional<qint64> QuorvaneInterruptionFrictionStep::durationSeconds() const
{
    // `get_if` gives null when another alternative is active, where `std::get` would throw.
    if (const auto *wait = std::get_if<WaitStep>(&m_value))
        return wait->durationSeconds;
    if (const auto *reflection = std::get_if<ReflectionStep>(&m_value))
        return reflection->durationSeconds;
    return std::nullopt;
}

const QuorvaneBreathExercise *QuorvaneInterruptionFrictionStep::breathExercise() const
{
    const auto *breath = std::get_if<BreathStep>(&m_value);
    // The pointer leads into this step, so it holds only while the step lives and is not assigned
    // a new value.
    return breath ? &breath->exercise : nullptr;
}

const QuorvaneReflectionPrompt *QuorvaneInterruptionFrictionStep::reflectionPrompt() const
{
    const auto *reflection = std::get_if<ReflectionStep>(&m_value);
    return reflection ? &reflection->prompt : nullptr;
}

void to_json(Json &json, const QuorvaneInterruptionFrictionStep &step)
{
    json = Json::object();
    encode(json, "kind", step.kind());
    // The dereferences below have no checks of their own: they rely on `kind()` and the accessors
    // agreeing on which alternative holds which data.
    switch (step.kind()) {
    case QuorvaneInterruptionFrictionStep::Kind::Wait:
        encode(json, "durationSeconds", *step.durationSeconds());
        break;
    case QuorvaneInterruptionFrictionStep::Kind::Breath:
        encode(json, "breathExercise", *step.breathExercise());
        break;
    case QuorvaneInterruptionFrictionStep::Kind::Reflection:
        encode(json, "reflectionPrompt", *step.reflectionPrompt());
        encode(json, "durationSeconds", *step.durationSeconds());
        break;
    // A minigame has no data, so "kind" is its whole object.
    case QuorvaneInterruptionFrictionStep::Kind::Minigame:
        break;
    }
}

void from_json(const Json &json, QuorvaneInterruptionFrictionStep &step)
{
    requireObject(json);
    // `step` is assigned after the members of its case are decoded, so a throwing decode leaves it
    // unchanged. There is no default case, so a new kind needs a branch here that builds its step.
    switch (decode<QuorvaneInterruptionFrictionStep::Kind>(json, "kind")) {
    case QuorvaneInterruptionFrictionStep::Kind::Wait:
        step = QuorvaneInterruptionFrictionStep::wait(decode<qint64>(json, "durationSeconds"));
        return;
    case QuorvaneInterruptionFrictionStep::Kind::Breath:
        step = QuorvaneInterruptionFrictionStep::breath(decode<QuorvaneBreathExercise>(json, "breathExercise"));
        return;
    case QuorvaneInterruptionFrictionStep::Kind::Reflection: {
        // Decoded in a statement of its own because C++ does not fix the order in which function
        // arguments are evaluated. With both members bad, the prompt's fault is thus the one
        // reported.
        auto prompt = decode<QuorvaneReflectionPrompt>(json, "reflectionPrompt");
        step = QuorvaneInterruptionFrictionStep::reflection(std::move(prompt), decode<qint64>(json, "durationSeconds"));
        return;
    }
    case QuorvaneInterruptionFrictionStep::Kind::Minigame:
        step = QuorvaneInterruptionFrictionStep::minigame();
        return;
    }
}

} // namespace quorvane
