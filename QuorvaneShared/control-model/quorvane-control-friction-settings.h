#pragma once

#include "quorvane-control-friction-preset.h"

#include "foundation/json-forward.h"

#include <array>
#include <optional>
#include <variant>

namespace quorvane {

struct QuorvaneControlWaitFrictionSettings {
    /// The waits the composer steps through.
    static constexpr std::array<qint64, 4> waitSecondOptions {10, 15, 30, 60};

    qint64 waitSeconds = 0;
    /// Whether the wait grows with repeated use.
    bool increasesOverTime = false;

    friend bool operator==(const QuorvaneControlWaitFrictionSettings &, const QuorvaneControlWaitFrictionSettings &)
        = default;
};

struct QuorvaneControlMindfulBreathFrictionSettings {
    static constexpr qint64 minimumBreathCount = 1;
    static constexpr qint64 maximumBreathCount = 10;
    static constexpr qint64 defaultBreathCount = 1;
    /// The length of one breath of the breathing exercise, wherever breaths become a wait.
    static constexpr qint64 secondsPerBreath = 11;
    /// The breath counts the composer steps through.
    static constexpr std::array<qint64, 4> breathCountOptions {1, 3, 5, 10};

    qint64 breathCount = defaultBreathCount;

    /// Breaths as seconds. A stored count far outside 1...10 saturates at the 64-bit limits rather than
    /// overflowing.
    [[nodiscard]] static qint64 waitSeconds(qint64 breathCount);
    [[nodiscard]] qint64 waitSeconds() const { return waitSeconds(breathCount); }

    friend bool operator==(
        const QuorvaneControlMindfulBreathFrictionSettings &, const QuorvaneControlMindfulBreathFrictionSettings &)
        = default;
};

/// The settings of one friction: a wait, or a number of mindful breaths.
class QuorvaneControlFrictionSettings {
public:
    enum class Kind { Wait, MindfulBreath };

    /// A wait of 0 seconds.
    QuorvaneControlFrictionSettings() = default;
    explicit QuorvaneControlFrictionSettings(QuorvaneControlWaitFrictionSettings settings);
    explicit QuorvaneControlFrictionSettings(QuorvaneControlMindfulBreathFrictionSettings settings);

    [[nodiscard]] static QuorvaneControlFrictionSettings wait(qint64 waitSeconds, bool increasesOverTime = false);
    [[nodiscard]] static QuorvaneControlFrictionSettings mindfulBreath(qint64 breathCount);

    /// A preset's own settings, none of them increasing: random 10 s, noFriction 0 s, shortWait 15 s,
    /// mindfulBreath 1 breath, factsAndQuotes 5 s, minigame 0 s, the legacy wait 60 s.
    [[nodiscard]] static QuorvaneControlFrictionSettings defaultSettings(QuorvaneControlFrictionPreset preset);
    /// Without a wait, the preset's own settings; with one, a wait of that many seconds (also for
    /// mindfulBreath), increasing only when asked and the preset is not noFriction.
    [[nodiscard]] static QuorvaneControlFrictionSettings resolved(
        QuorvaneControlFrictionPreset preset, std::optional<qint64> waitSeconds, bool increasesOverTime);

    [[nodiscard]] Kind kind() const;
    /// Null unless this is a wait.
    [[nodiscard]] const QuorvaneControlWaitFrictionSettings *waitSettings() const;
    /// Null unless these are mindful breaths.
    [[nodiscard]] const QuorvaneControlMindfulBreathFrictionSettings *mindfulBreathSettings() const;

    friend bool operator==(const QuorvaneControlFrictionSettings &, const QuorvaneControlFrictionSettings &) = default;

private:
    std::variant<QuorvaneControlWaitFrictionSettings, QuorvaneControlMindfulBreathFrictionSettings> m_value;
};

template <> struct RawValueTable<QuorvaneControlFrictionSettings::Kind> {
    static constexpr std::array entries {
        std::pair {QuorvaneControlFrictionSettings::Kind::Wait, std::u16string_view(u"wait")},
        std::pair {QuorvaneControlFrictionSettings::Kind::MindfulBreath, std::u16string_view(u"mindfulBreath")}};
};

// Standing alone, every key is required.
void to_json(Json &json, const QuorvaneControlWaitFrictionSettings &settings);
void from_json(const Json &json, QuorvaneControlWaitFrictionSettings &settings);
void to_json(Json &json, const QuorvaneControlMindfulBreathFrictionSettings &settings);
void from_json(const Json &json, QuorvaneControlMindfulBreathFrictionSettings &settings);

/// {"kind", ...}: a wait written with "increasesOverTime" always, read as false when it is missing or null.
void to_json(Json &json, const QuorvaneControlFrictionSettings &settings);
void from_json(const Json &json, QuorvaneControlFrictionSettings &settings);

} // namespace quorvane
