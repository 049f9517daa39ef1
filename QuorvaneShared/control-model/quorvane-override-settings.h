#pragma once

#include "quorvane-override-method.h"

#include "foundation/json-forward.h"

#include <array>
#include <variant>

namespace quorvane {

struct QuorvanePartnerCodeUnlockSettings {
    friend bool operator==(const QuorvanePartnerCodeUnlockSettings &, const QuorvanePartnerCodeUnlockSettings &)
        = default;
};

/// The long wait before an over-limit session.
struct QuorvaneTimedSessionUnlockSettings {
    static constexpr qint64 minimumWaitMinutes = 5;
    static constexpr qint64 maximumWaitMinutes = 120;
    static constexpr qint64 defaultWaitMinutes = 10;
    /// The waits the composer steps through.
    static constexpr std::array<qint64, 5> waitMinuteOptions {5, 10, 30, 60, 120};

    qint64 waitMinutes = defaultWaitMinutes;

    friend bool operator==(const QuorvaneTimedSessionUnlockSettings &, const QuorvaneTimedSessionUnlockSettings &)
        = default;
};

struct QuorvaneMindfulPauseUnlockSettings {
    static constexpr qint64 defaultPauseSeconds = 30;

    /// Allowed when above 0.
    qint64 pauseSeconds = defaultPauseSeconds;

    friend bool operator==(const QuorvaneMindfulPauseUnlockSettings &, const QuorvaneMindfulPauseUnlockSettings &)
        = default;
};

struct QuorvaneStrictBlockUnlockSettings {
    friend bool operator==(const QuorvaneStrictBlockUnlockSettings &, const QuorvaneStrictBlockUnlockSettings &)
        = default;
};

/// The settings of one override method.
class QuorvaneOverrideSettings {
public:
    enum class Kind { TimedSession, MindfulPause, PartnerCode, NoWayOut };

    /// A timed session of the default 10 minutes.
    QuorvaneOverrideSettings() = default;
    explicit QuorvaneOverrideSettings(QuorvaneTimedSessionUnlockSettings settings);
    explicit QuorvaneOverrideSettings(QuorvaneMindfulPauseUnlockSettings settings);
    explicit QuorvaneOverrideSettings(QuorvanePartnerCodeUnlockSettings settings);
    explicit QuorvaneOverrideSettings(QuorvaneStrictBlockUnlockSettings settings);

    [[nodiscard]] static QuorvaneOverrideSettings timedSession(qint64 waitMinutes);
    [[nodiscard]] static QuorvaneOverrideSettings mindfulPause(qint64 pauseSeconds);
    [[nodiscard]] static QuorvaneOverrideSettings partnerCode();
    [[nodiscard]] static QuorvaneOverrideSettings noWayOut();

    /// The settings that apply where a control or draft has none: a 10-minute timed session for the long wait,
    /// a 30-second pause for the mindful pause, the method's empty settings otherwise.
    [[nodiscard]] static QuorvaneOverrideSettings defaultSettings(QuorvaneOverrideMethod method);

    /// Whether these are the method's own case with an allowed value (a timed session of 5...120 minutes, a
    /// pause above 0 seconds).
    [[nodiscard]] bool matches(QuorvaneOverrideMethod method) const;

    [[nodiscard]] Kind kind() const;
    /// Null unless this is a timed session.
    [[nodiscard]] const QuorvaneTimedSessionUnlockSettings *timedSessionSettings() const;
    /// Null unless this is a mindful pause.
    [[nodiscard]] const QuorvaneMindfulPauseUnlockSettings *mindfulPauseSettings() const;

    friend bool operator==(const QuorvaneOverrideSettings &, const QuorvaneOverrideSettings &) = default;

private:
    std::variant<QuorvaneTimedSessionUnlockSettings, QuorvaneMindfulPauseUnlockSettings,
        QuorvanePartnerCodeUnlockSettings, QuorvaneStrictBlockUnlockSettings>
        m_value;
};

/// The no-way-out case keeps its older stored name, "strictBlock".
template <> struct RawValueTable<QuorvaneOverrideSettings::Kind> {
    static constexpr std::array entries {
        std::pair {QuorvaneOverrideSettings::Kind::TimedSession, std::u16string_view(u"timedSession")},
        std::pair {QuorvaneOverrideSettings::Kind::MindfulPause, std::u16string_view(u"mindfulPause")},
        std::pair {QuorvaneOverrideSettings::Kind::PartnerCode, std::u16string_view(u"partnerCode")},
        std::pair {QuorvaneOverrideSettings::Kind::NoWayOut, std::u16string_view(u"strictBlock")}};
};

// Standing alone: partner-code and strict-block settings are empty objects (any object reads); the others hold
// their one required key.
void to_json(Json &json, const QuorvanePartnerCodeUnlockSettings &settings);
void from_json(const Json &json, QuorvanePartnerCodeUnlockSettings &settings);
void to_json(Json &json, const QuorvaneTimedSessionUnlockSettings &settings);
void from_json(const Json &json, QuorvaneTimedSessionUnlockSettings &settings);
void to_json(Json &json, const QuorvaneMindfulPauseUnlockSettings &settings);
void from_json(const Json &json, QuorvaneMindfulPauseUnlockSettings &settings);
void to_json(Json &json, const QuorvaneStrictBlockUnlockSettings &settings);
void from_json(const Json &json, QuorvaneStrictBlockUnlockSettings &settings);

/// {"kind", ...} with the case's own keys beside it.
void to_json(Json &json, const QuorvaneOverrideSettings &settings);
void from_json(const Json &json, QuorvaneOverrideSettings &settings);

} // namespace quorvane
