#pragma once

#include "control-model/prompts/quorvane-breath-exercise.h"
#include "control-model/prompts/quorvane-reflection-prompt.h"

#include "foundation/json-forward.h"
#include "foundation/raw-value-enum.h"

#include <variant>

namespace quorvane {

/// One friction step that the blocked page runs before it offers the unlock.
class QuorvaneInterruptionFrictionStep {
public:
    enum class Kind { Wait, Breath, Reflection, Minigame };

    /// A minigame.
    QuorvaneInterruptionFrictionStep() = default;

    [[nodiscard]] static QuorvaneInterruptionFrictionStep wait(qint64 durationSeconds);
    [[nodiscard]] static QuorvaneInterruptionFrictionStep breath(QuorvaneBreathExercise exercise);
    [[nodiscard]] static QuorvaneInterruptionFrictionStep reflection(
        QuorvaneReflectionPrompt prompt, qint64 durationSeconds);
    [[nodiscard]] static QuorvaneInterruptionFrictionStep minigame();

    [[nodiscard]] Kind kind() const;
    /// Whole seconds of a wait or a reflection; none for the other steps.
    [[nodiscard]] std::optional<qint64> durationSeconds() const;
    /// Null unless this is a breath.
    [[nodiscard]] const QuorvaneBreathExercise *breathExercise() const;
    /// Null unless this is a reflection.
    [[nodiscard]] const QuorvaneReflectionPrompt *reflectionPrompt() const;

    friend bool operator==(const QuorvaneInterruptionFrictionStep &, const QuorvaneInterruptionFrictionStep &)
        = default;

private:
    struct WaitStep {
        qint64 durationSeconds = 0;
        friend bool operator==(const WaitStep &, const WaitStep &) = default;
    };
    struct BreathStep {
        QuorvaneBreathExercise exercise;
        friend bool operator==(const BreathStep &, const BreathStep &) = default;
    };
    struct ReflectionStep {
        QuorvaneReflectionPrompt prompt;
        qint64 durationSeconds = 0;
        friend bool operator==(const ReflectionStep &, const ReflectionStep &) = default;
    };
    struct MinigameStep {
        friend bool operator==(const MinigameStep &, const MinigameStep &) = default;
    };

    explicit QuorvaneInterruptionFrictionStep(std::variant<MinigameStep, WaitStep, BreathStep, ReflectionStep> value);

    std::variant<MinigameStep, WaitStep, BreathStep, ReflectionStep> m_value;
};

template <> struct RawValueTable<QuorvaneInterruptionFrictionStep::Kind> {
    using Kind = QuorvaneInterruptionFrictionStep::Kind;
    static constexpr std::array entries {std::pair {Kind::Wait, std::u16string_view(u"wait")},
        std::pair {Kind::Breath, std::u16string_view(u"breath")},
        std::pair {Kind::Reflection, std::u16string_view(u"reflection")},
        std::pair {Kind::Minigame, std::u16string_view(u"minigame")}};
};

/// {"kind", ...} with exactly the members of the case: "durationSeconds" for a wait, "breathExercise" for a breath,
/// "reflectionPrompt" and "durationSeconds" for a reflection. On reading those members are required and any other
/// member is ignored.
void to_json(Json &json, const QuorvaneInterruptionFrictionStep &step);
void from_json(const Json &json, QuorvaneInterruptionFrictionStep &step);

} // namespace quorvane
