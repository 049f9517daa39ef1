/*
 * Holds the settings of one override method in a variant, with factories to build them, a test
 * against a method, and JSON conversion. The active alternative determines the kind, and the kind
 * decides which value key is written or read. Factories and reading accept numbers as given; only
 * the match test applies limits, so callers have to run it before relying on a value.
 */
#include "quorvane-override-settings.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvaneOverrideSettings::QuorvaneOverrideSettings(QuorvaneTimedSessionUnlockSettings settings)
    : m_value(settings)
{
}

QuorvaneOverrideSettings::QuorvaneOverrideSettings(QuorvaneMindfulPauseUnlockSettings settings)
    : m_value(settings)
{
}

QuorvaneOverrideSettings::QuorvaneOverrideSettings(QuorvanePartnerCodeUnlockSettings settings)
    : m_value(settings)
{
}

QuorvaneOverrideSettings::QuorvaneOverrideSettings(QuorvaneStrictBlockUnlockSettings settings)
    : m_value(settings)
{
}

// Applies no range: 3 minutes is stored as 3 and is only turned down later, when matched against
// the long wait.
QuorvaneOverrideSettings QuorvaneOverrideSettings::timedSession(qint64 waitMinutes)
{
    return QuorvaneOverrideSettings {QuorvaneTimedSessionUnlockSettings {.waitMinutes = waitMinutes}};
}

QuorvaneOverrideSettings QuorvaneOverrideSettings::mindfulPause(qint64 pauseSeconds)
{
    return QuorvaneOverrideSettings {QuorvaneMindfulPauseUnlockSettings {.pauseSeconds = pauseSeconds}};
}

QuorvaneOverrideSettings QuorvaneOverrideSettings::partnerCode()
{
    return QuorvaneOverrideSettings {QuorvanePartnerCodeUnlockSettings {}};
}

QuorvaneOverrideSettings QuorvaneOverrideSettings::noWayOut()
{
    return QuorvaneOverrideSettings {QuorvaneStrictBlockUnlockSettings {}};
}

// Each result matches the method it was made for: 10 minutes lies within 5 to 120, and 30 seconds
// is above 0.
QuorvaneOverrideSettings QuorvaneOverrideSettings::defaultSettings(QuorvaneOverrideMethod method)
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return partnerCode();
    case QuorvaneOverrideMethod::LongWait:
        return timedSession(QuorvaneTimedSessionUnlockSettings::defaultWaitMinutes);
    case QuorvaneOverrideMethod::MindfulPause:
        return mindfulPause(QuorvaneMindfulPauseUnlockSettings::defaultPauseSeconds);
    case QuorvaneOverrideMethod::NoWayOut:
        return noWayOut();
    }
    Q_UNREACHABLE();
}

// Tests the kind first, then the value. Timed settings of 5 or 120 minutes match the long wait, 4
// or 121 do not, and no timed settings match another method.
bool QuorvaneOverrideSettings::matches(QuorvaneOverrideMethod method) const
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return kind() == Kind::PartnerCode;
    case QuorvaneOverrideMethod::LongWait: {
        // Null for another kind, which the test below turns into false before reading the minutes.
        const auto *timed = timedSessionSettings();
        return timed && timed->waitMinutes >= QuorvaneTimedSessionUnlockSettings::minimumWaitMinutes
            && timed->waitMinutes <= QuorvaneTimedSessionUnlockSettings::maximumWaitMinutes;
    }
    case QuorvaneOverrideMethod::MindfulPause: {
        const auto *pause = mindfulPauseSettings();
        // There is no upper limit here, unlike the timed wait.
        return pause && pause->pauseSeconds > 0;
    }
    case QuorvaneOverrideMethod::NoWayOut:
        return kind() == Kind::NoWayOut;
    }
    Q_UNREACHABLE();
}

// Index 0 is a timed session, 1 a mindful pause, 2 a partner code and 3 no way out. Reordering
// either the variant or the enumeration alone would give settings the wrong kind, and so the wrong
// stored name.
QuorvaneOverrideSettings::Kind QuorvaneOverrideSettings::kind() const
{
    // The alternatives are declared in the order of `Kind`.
    return static_cast<Kind>(m_value.index());
}

// The pointer refers into this object, so it must not outlive it or be kept across an assignment
// to it.
const QuorvaneTimedSessionUnlockSettings *QuorvaneOverrideSettings::timedSessionSettings() const
{
    return std::get_if<QuorvaneTimedSessionUnlockSettings>(&m_value);
}

const QuorvaneMindfulPauseUnlockSettings *QuorvaneOverrideSettings::mindfulPauseSettings() const
{
    return std::get_if<QuorvaneMindfulPauseUnlockSettings>(&m_value);
}

void to_json(Json &json, const QuorvanePartnerCodeUnlockSettings &)
{
    json = Json::object();
}

// There is nothing to decode, but the value must still be an object; extra keys are ignored.
void from_json(const Json &json, QuorvanePartnerCodeUnlockSettings &settings)
{
    requireObject(json);
    settings = {};
}

void to_json(Json &json, const QuorvaneTimedSessionUnlockSettings &settings)
{
    json = Json::object();
    encode(json, "waitMinutes", settings.waitMinutes);
}

void from_json(const Json &json, QuorvaneTimedSessionUnlockSettings &settings)
{
    requireObject(json);
    // The minutes are taken as stored, without applying the minimum or maximum.
    settings = QuorvaneTimedSessionUnlockSettings {.waitMinutes = decode<qint64>(json, "waitMinutes")};
}

void to_json(Json &json, const QuorvaneMindfulPauseUnlockSettings &settings)
{
    json = Json::object();
    encode(json, "pauseSeconds", settings.pauseSeconds);
}

void from_json(const Json &json, QuorvaneMindfulPauseUnlockSettings &settings)
{
    requireObject(json);
    // A pause of 0 or less is read as it stands and fails only when matched.
    settings = QuorvaneMindfulPauseUnlockSettings {.pauseSeconds = decode<qint64>(json, "pauseSeconds")};
}

void to_json(Json &json, const QuorvaneStrictBlockUnlockSettings &)
{
    json = Json::object();
}

// Like the partner code, accepts an object with whatever keys and reads none of them.
void from_json(const Json &json, QuorvaneStrictBlockUnlockSettings &settings)
{
    requireObject(json);
    settings = {};
}

void to_json(Json &json, const QuorvaneOverrideSettings &settings)
{
    json = Json::object();
    // The value goes beside the kind, not in a nested object: a 10-minute timed session gives kind
    // "timedSession" and waitMinutes 10. Partner code and no way out match neither branch below
    // and are stored as the kind alone.
    encode(json, "kind", settings.kind());
    if (const auto *timed = settings.timedSessionSettings())
        encode(json, "waitMinutes", timed->waitMinutes);
    else if (const auto *pause = settings.mindfulPauseSettings())
        encode(json, "pauseSeconds", pause->pauseSeconds);
}

void from_json(const Json &json, QuorvaneOverrideSettings &settings)
{
    requireObject(json);
    // The kind is decoded first because it determines which key is required. A key belonging to
    // another kind is ignored, so a stored "partnerCode" with leftover waitMinutes reads as plain
    // partner-code settings.
    switch (decode<QuorvaneOverrideSettings::Kind>(json, "kind")) {
    case QuorvaneOverrideSettings::Kind::TimedSession:
        // Decoded before the assignment, so an exception here leaves the earlier settings in
        // place. The range is not applied: 500 minutes loads as 500.
        settings = QuorvaneOverrideSettings::timedSession(decode<qint64>(json, "waitMinutes"));
        return;
    case QuorvaneOverrideSettings::Kind::MindfulPause:
        settings = QuorvaneOverrideSettings::mindfulPause(decode<qint64>(json, "pauseSeconds"));
        return;
    case QuorvaneOverrideSettings::Kind::PartnerCode:
        settings = QuorvaneOverrideSettings::partnerCode();
        return;
    case QuorvaneOverrideSettings::Kind::NoWayOut:
        settings = QuorvaneOverrideSettings::noWayOut();
        return;
    }
}

} // namespace quorvane
