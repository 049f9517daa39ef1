/*
 * Reads a version-1 challenge preset from JSON and refuses what strays from the contract.
 * `decodeJson` rejects unknown top-level keys, then decodes field by field into a local preset,
 * with the nested readers checking their own keys and ranges on the way. `validate` then runs once
 * on the complete preset for the rules that span fields, and the caller's preset is replaced only
 * after it passes. Broken rules are thrown as contract errors that carry a path.
 */
#include "quorvane-control-challenge-preset-v1.h"

#include "challenges/quorvane-control-challenge-contract-error.h"
#include "foundation/quorvane-json-date-coding.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using ContractError = QuorvaneControlChallengeContractError;
using Lifetime = QuorvaneControlLifetime;

// The limits in this group are inclusive: a name of 64 passes, one of 65 fails.
constexpr qsizetype maximumNameLength = 64;
constexpr qsizetype maximumAppNameLength = 120;
// Caps the domains, the app names and the stated app count alike. The error text for domains
// spells out 50, so the two have to change together.
constexpr qint64 maximumTargetCount = 50;
constexpr qsizetype maximumDomainLength = 253;
constexpr qint64 maximumFrictionWaitSeconds = 60;
constexpr qsizetype maximumFrictionConfigurations = 7;
constexpr qint64 maximumFrictionStackCount = 5;
// Caps the session and day limits and is also the latest end of a time window: 1440 minutes are
// one full day, so a window may end at midnight.
constexpr qint64 maximumLimitMinutes = 1440;
// The last start that still leaves a minute before the latest end, 1440.
constexpr int lastStartMinute = 1439;

/// Keys of one object outside `allowed`, all named at once in byte order. A key set to null still counts.
void rejectUnexpectedChallengeFields(
    const Json &object, std::initializer_list<std::string_view> allowed, const QString &path)
{
    requireObject(object);
    std::vector<std::string> extra;
    for (auto entry = object.cbegin(); entry != object.cend(); ++entry) {
        if (std::find(allowed.begin(), allowed.end(), entry.key()) == allowed.end())
            extra.push_back(entry.key());
    }
    if (extra.empty())
        return;
    // Sorting makes the error independent of the order in which the object holds its keys. It
    // happens before the conversion because QString compares UTF-16 code units, which can order
    // some keys differently from their bytes.
    std::sort(extra.begin(), extra.end());
    QStringList fields;
    for (const std::string &key : extra)
        fields.append(toQString(key));
    throw ContractError::unexpectedFields(path, fields);
}

// Both bounds are inclusive, so a minimum of 1 refuses an empty text. The message is built from
// the bounds passed in: for a name it reads "length must be 1...64".
void validateChallengeTextLength(const QString &text, qsizetype minimum, qsizetype maximum, const QString &path)
{
    // Lengths count UTF-16 code units, as the contract's other readers do.
    if (text.size() < minimum || text.size() > maximum)
        throw ContractError::invalidValue(path, u"length must be %1...%2"_s.arg(minimum).arg(maximum));
}

// Compares and does not trim, so a padded text is refused instead of being changed silently.
// Spaces between words pass.
[[nodiscard]] bool isTrimmed(const QString &text)
{
    return text.trimmed() == text;
}

// The count may exceed the number of names but not fall below it: 3 names with a count of 5 pass,
// 5 names with a count of 3 fail. An empty list of names passes too, as long as the count is at
// least 1.
void validateChallengeAppTargets(const QStringList &appNames, qint64 appCount)
{
    if (appCount < 1 || appCount > maximumTargetCount || appNames.size() > maximumTargetCount
        || appNames.size() > appCount)
        throw ContractError::invalidValue(u"targets"_s, u"has an invalid app count"_s);
    for (const QString &name : appNames) {
        validateChallengeTextLength(name, 1, maximumAppNameLength, u"targets.appNames[]"_s);
        if (!isTrimmed(name))
            throw ContractError::invalidValue(u"targets.appNames[]"_s, u"must already be trimmed"_s);
    }
}

// ASCII only; `QChar::isLetterOrNumber` would also accept letters of other scripts and capitals.
[[nodiscard]] bool isLowerAlphanumeric(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Looks at characters and ends: "a-b.example" passes, while "Example.com", ".com" and
// "example.com." fail. No dot is required.
[[nodiscard]] bool isCanonicalDomain(const QString &domain)
{
    // The empty case has to leave first, because `front()` and `back()` need at least one
    // character.
    if (domain.isEmpty() || domain.size() > maximumDomainLength)
        return false;
    if (!isLowerAlphanumeric(domain.front()) || !isLowerAlphanumeric(domain.back()))
        return false;
    return std::all_of(
        domain.cbegin(), domain.cend(), [](QChar c) { return isLowerAlphanumeric(c) || c == u'.' || c == u'-'; });
}

void validateChallengeDomains(const QStringList &domains)
{
    if (domains.isEmpty() || domains.size() > maximumTargetCount)
        throw ContractError::invalidValue(u"targets.domains"_s, u"must contain 1...50 domains"_s);
    for (const QString &domain : domains) {
        if (!isCanonicalDomain(domain))
            throw ContractError::invalidValue(u"targets.domains[]"_s, u"must be a canonical lowercase domain"_s);
    }
}

[[nodiscard]] QuorvaneControlSchedule readSchedule(const Json &json)
{
    rejectUnexpectedChallengeFields(json, {"days", "timeWindow"}, u"schedule"_s);
    const auto days = decode<QList<QuorvaneWeekday>>(json, "days");
    if (days.isEmpty() || days.size() > 7)
        throw ContractError::invalidValue(u"schedule.days"_s, u"must contain 1...7 days"_s);
    // The set drops repeats, so a list naming one day twice has 2 entries against a set size of 1
    // and fails the comparison below.
    const QuorvaneWeekdaySet daySet(days.cbegin(), days.cend());
    if (static_cast<qsizetype>(daySet.size()) != days.size())
        throw ContractError::invalidValue(u"schedule.days"_s, u"days must be unique"_s);

    std::optional<QuorvaneControlTimeWindow> window;
    if (presence(json, "timeWindow") == KeyPresence::Present) {
        window = decodeRequired(json, "timeWindow", [](const Json &value) {
            rejectUnexpectedChallengeFields(value, {"startMinutes", "endMinutes"}, u"schedule.timeWindow"_s);
            const auto start = decode<qint64>(value, "startMinutes");
            const auto end = decode<qint64>(value, "endMinutes");
            // A window cannot cross midnight: 1320 to 360 fails because the start is not before
            // the end. 0 to 1440 covers the whole day, and 1439 to 1440 is the latest window that
            // passes.
            if (start < 0 || start > lastStartMinute || end < 1 || end > maximumLimitMinutes || start >= end)
                throw ContractError::invalidValue(
                    u"schedule.timeWindow"_s, u"must be within one day and start before end"_s);
            return QuorvaneControlTimeWindow {start, end};
        });
    }
    return QuorvaneControlSchedule {.days = daySet, .timeWindow = window};
}

[[nodiscard]] QuorvaneControlFrictionSettings readFrictionSettings(const Json &json)
{
    requireObject(json);
    // Unexpected keys of a setting are reported at this shorter path; its value errors use the full one.
    const QString unexpectedPath = u"friction.settings"_s;
    // The kind is decoded before the keys are checked because it decides which are allowed:
    // `breathCount` beside a wait is an unexpected field.
    switch (decode<QuorvaneControlFrictionSettings::Kind>(json, "kind")) {
    case QuorvaneControlFrictionSettings::Kind::Wait:
        rejectUnexpectedChallengeFields(json, {"kind", "waitSeconds", "increasesOverTime"}, unexpectedPath);
        // The numbers are taken as read here; `readFrictionConfiguration` tests them together with
        // the option through `isValid()`.
        return QuorvaneControlFrictionSettings::wait(
            decode<qint64>(json, "waitSeconds"), decode<bool>(json, "increasesOverTime"));
    case QuorvaneControlFrictionSettings::Kind::MindfulBreath:
        rejectUnexpectedChallengeFields(json, {"kind", "breathCount"}, unexpectedPath);
        return QuorvaneControlFrictionSettings::mindfulBreath(decode<qint64>(json, "breathCount"));
    }
    Q_UNREACHABLE();
}

[[nodiscard]] QuorvaneControlFrictionConfiguration readFrictionConfiguration(const Json &json)
{
    rejectUnexpectedChallengeFields(json, {"option", "settings"}, u"openingRule.frictionConfigurations[]"_s);
    const QuorvaneControlFrictionConfiguration configuration {
        .option = decode<QuorvaneControlFrictionPreset>(json, "option"),
        .settings = decodeRequired(json, "settings", readFrictionSettings)};
    if (!configuration.isValid())
        throw ContractError::invalidValue(
            u"openingRule.frictionConfigurations[].settings"_s, u"must match the selected option"_s);
    return configuration;
}

/// The one configuration a friction other than random must carry: its own option, with settings that say exactly
/// what the allowance's friction fields say.
[[nodiscard]] bool isCanonicalConfiguration(QuorvaneControlFrictionPreset friction, qint64 waitSeconds,
    std::optional<qint64> breathCount, const QList<QuorvaneControlFrictionConfiguration> &configurations)
{
    // The size is tested first, so `front()` is not reached on an empty list.
    if (configurations.size() != 1 || configurations.front().option != friction)
        return false;
    const QuorvaneControlFrictionSettings &settings = configurations.front().settings;
    // For a mindful breath only the breath count is compared, and a missing count fails. The wait
    // seconds play no part.
    if (friction == QuorvaneControlFrictionPreset::MindfulBreath) {
        const auto *breath = settings.mindfulBreathSettings();
        return breath && breathCount && breath->breathCount == *breathCount;
    }
    // The allowance's own fields cannot express a growing wait, so a configuration with
    // `increasesOverTime` set never matches them. With 10 wait seconds, a plain wait of 10
    // matches; a growing wait of 10 or a plain wait of 15 does not.
    const auto *wait = settings.waitSettings();
    return wait && !wait->increasesOverTime && wait->waitSeconds == waitSeconds;
}

[[nodiscard]] QuorvaneControlOpeningRule readOpeningRule(const Json &json)
{
    requireObject(json);
    const QString path = u"openingRule"_s;
    // This kind stands alone, so even a `sessionMinutes` key beside it is refused, and none of the
    // fields below is read.
    if (decode<QuorvaneControlAccessModeChoice>(json, "kind") == QuorvaneControlAccessModeChoice::AllowNoTime) {
        rejectUnexpectedChallengeFields(json, {"kind"}, path);
        return QuorvaneControlOpeningRule::allowNoTime();
    }
    rejectUnexpectedChallengeFields(json,
        {"kind", "friction", "frictionWaitSeconds", "frictionBreathCount", "frictionConfigurations",
            "frictionStackCount", "sessionMinutes", "dayLimitMinutes"},
        path);

    // All fields are decoded before the first range check, so a field that fails to decode is
    // reported ahead of another that is out of range.
    const auto friction = decode<QuorvaneControlFrictionPreset>(json, "friction");
    const auto waitSeconds = decode<qint64>(json, "frictionWaitSeconds");
    const auto breathCount = decodeOptional<qint64>(json, "frictionBreathCount");
    const auto configurations = decodeRequired(json, "frictionConfigurations", [](const Json &value) {
        return detail::decodeList<QuorvaneControlFrictionConfiguration>(value, readFrictionConfiguration);
    });
    const auto stackCount = decode<qint64>(json, "frictionStackCount");
    const auto sessionMinutes = decode<qint64>(json, "sessionMinutes");
    const auto dayLimitMinutes = decode<qint64>(json, "dayLimitMinutes");

    if (waitSeconds < 0 || waitSeconds > maximumFrictionWaitSeconds)
        throw ContractError::invalidValue(u"openingRule.frictionWaitSeconds"_s, u"must be 0...60"_s);
    // The bounds come from the settings type, but the message has its numbers written out, so a
    // change to one needs a change to the other.
    if (breathCount
        && (*breathCount < QuorvaneControlMindfulBreathFrictionSettings::minimumBreathCount
            || *breathCount > QuorvaneControlMindfulBreathFrictionSettings::maximumBreathCount))
        throw ContractError::invalidValue(u"openingRule.frictionBreathCount"_s, u"must be 1...10"_s);
    // A stack count of 0 passes, whereas an empty list of configurations does not.
    if (configurations.isEmpty() || configurations.size() > maximumFrictionConfigurations || stackCount < 0
        || stackCount > maximumFrictionStackCount)
        throw ContractError::invalidValue(path, u"has an invalid friction count"_s);
    // The day limit must hold at least one full session: 30 minutes a session with a limit of 30
    // passes, with a limit of 20 it fails.
    if (sessionMinutes < 1 || sessionMinutes > maximumLimitMinutes || dayLimitMinutes < 1
        || dayLimitMinutes > maximumLimitMinutes || dayLimitMinutes < sessionMinutes)
        throw ContractError::invalidValue(path, u"has invalid session limits"_s);
    // Random may carry several configurations, so they are not compared with the single wait and
    // breath fields.
    if (friction != QuorvaneControlFrictionPreset::Random
        && !isCanonicalConfiguration(friction, waitSeconds, breathCount, configurations))
        throw ContractError::invalidValue(
            u"openingRule.frictionConfigurations"_s, u"must contain the one canonical configuration"_s);

    return QuorvaneControlOpeningRule::allowSomeTime(QuorvaneControlTimeLimitedAllowance::make(
        friction, waitSeconds, breathCount, configurations, stackCount, sessionMinutes, dayLimitMinutes));
}

/// The preset's override kinds: the mindful pause is no longer offered, so its kind is unknown here.
[[nodiscard]] QuorvaneOverrideSettings readOverrideSettings(const Json &json)
{
    requireObject(json);
    const QString path = u"overrideSettings"_s;
    const auto kind = decode<QuorvaneOverrideSettings::Kind>(json, "kind");
    switch (kind) {
    case QuorvaneOverrideSettings::Kind::TimedSession: {
        rejectUnexpectedChallengeFields(json, {"kind", "waitMinutes"}, path);
        const auto minutes = decode<qint64>(json, "waitMinutes");
        // The range in the message is written out here as well and must follow these constants.
        if (minutes < QuorvaneTimedSessionUnlockSettings::minimumWaitMinutes
            || minutes > QuorvaneTimedSessionUnlockSettings::maximumWaitMinutes)
            throw ContractError::invalidValue(u"overrideSettings.waitMinutes"_s, u"must be 5...120"_s);
        return QuorvaneOverrideSettings::timedSession(minutes);
    }
    case QuorvaneOverrideSettings::Kind::PartnerCode:
        rejectUnexpectedChallengeFields(json, {"kind"}, path);
        return QuorvaneOverrideSettings::partnerCode();
    case QuorvaneOverrideSettings::Kind::NoWayOut:
        rejectUnexpectedChallengeFields(json, {"kind"}, path);
        return QuorvaneOverrideSettings::noWayOut();
    case QuorvaneOverrideSettings::Kind::MindfulPause:
        break;
    }
    // The kind decodes, since the enumeration still has it, and is refused here with a
    // `DecodingError`, not a contract error. Settings are read before `validate` runs, so a preset
    // that uses the mindful pause for both method and settings fails here first.
    throw DecodingError(DecodingError::Case::InvalidValue, u"kind"_s, u"unknown value \"mindfulPause\""_s);
}

// An absent duration fails before its unit is looked at. The upper bound depends on the unit.
[[nodiscard]] bool isValidCustomDuration(const std::optional<QuorvaneFixedDuration> &duration)
{
    return duration && duration->count >= 1 && duration->count <= QuorvaneFixedDuration::largestCount(duration->unit);
}

/// The checks between fields, on a preset whose every field was read.
void validate(const QuorvaneControlChallengePresetV1 &preset)
{
    // First of these checks, yet made after decoding: another version gets this error only if its
    // fields read by the version-1 rules. A preset with a new key is reported for that key
    // instead.
    if (preset.version != 1)
        throw ContractError::unsupportedVersion(preset.version);
    validateChallengeTextLength(preset.name, 1, maximumNameLength, u"name"_s);
    if (!isTrimmed(preset.name))
        throw ContractError::invalidValue(u"name"_s, u"must already be trimmed"_s);
    // The targets bring a platform of their own, read from their `kind`, so it can differ from the
    // preset's: a macOS source with iOS targets fails.
    if (preset.targets.platform() != preset.sourcePlatform)
        throw ContractError::invalidValue(u"targets.kind"_s, u"must match sourcePlatform"_s);
    // The method check further down would refuse this too, but would put the blame on
    // `overrideSettings.kind`.
    if (preset.overrideMethod == QuorvaneOverrideMethod::MindfulPause)
        throw ContractError::invalidValue(u"overrideMethod"_s, u"is no longer offered"_s);

    const QString onlyForCustom = u"is only allowed for custom duration"_s;
    switch (preset.duration) {
    case Lifetime::CustomDuration:
        if (!isValidCustomDuration(preset.fixedDuration) || !preset.durationEndDate)
            throw ContractError::invalidValue(
                u"fixedDuration"_s, u"custom duration requires a valid count, unit, and end date"_s);
        break;
    // The end date must come with the preset; it is neither worked out from the thirty days nor
    // compared with them here.
    case Lifetime::Next30Days:
        if (!preset.durationEndDate)
            throw ContractError::invalidValue(u"durationEndDate"_s, u"is required for next30Days"_s);
        if (preset.fixedDuration)
            throw ContractError::invalidValue(u"fixedDuration"_s, onlyForCustom);
        break;
    // Any other lifetime lands here, including one added later. The end date is not looked at.
    default:
        if (preset.fixedDuration)
            throw ContractError::invalidValue(u"fixedDuration"_s, onlyForCustom);
        break;
    }

    // The lambda is called on the spot to get one bool out of a switch over the methods.
    const bool fitsMethod = [&] {
        switch (preset.overrideMethod) {
        case QuorvaneOverrideMethod::PartnerCode:
            return preset.overrideSettings.kind() == QuorvaneOverrideSettings::Kind::PartnerCode;
        case QuorvaneOverrideMethod::LongWait:
            return preset.overrideSettings.matches(QuorvaneOverrideMethod::LongWait);
        case QuorvaneOverrideMethod::NoWayOut:
            return preset.overrideSettings.kind() == QuorvaneOverrideSettings::Kind::NoWayOut;
        // Already refused above; listed so that the switch covers this method too.
        case QuorvaneOverrideMethod::MindfulPause:
            return false;
        }
        Q_UNREACHABLE();
    }();
    if (!fitsMethod)
        throw ContractError::invalidValue(u"overrideSettings.kind"_s, u"must match overrideMethod"_s);
}

} // namespace

void from_json(const Json &json, QuorvaneControlChallengeTargetsV1 &targets)
{
    requireObject(json);
    // The kind selects both the allowed keys and the checks, so `appNames` beside macOS domains is
    // an unexpected field. In both branches `targets` is assigned only after the checks pass, so a
    // refused list leaves it unchanged.
    switch (decode<QuorvanePlatform>(json, "kind")) {
    case QuorvanePlatform::Macos: {
        rejectUnexpectedChallengeFields(json, {"kind", "domains"}, u"targets"_s);
        const auto domains = decode<QStringList>(json, "domains");
        validateChallengeDomains(domains);
        targets = QuorvaneControlChallengeTargetsV1::macos(domains);
        return;
    }
    case QuorvanePlatform::Ios: {
        rejectUnexpectedChallengeFields(json, {"kind", "appNames", "appCount"}, u"targets"_s);
        const auto appNames = decode<QStringList>(json, "appNames");
        const auto appCount = decode<qint64>(json, "appCount");
        validateChallengeAppTargets(appNames, appCount);
        targets = QuorvaneControlChallengeTargetsV1::ios(appNames, appCount);
        return;
    }
    }
}

void decodeJson(const Json &json, QuorvaneControlChallengePresetV1 &preset, DateEncoding coding)
{
    rejectUnexpectedChallengeFields(json,
        {"version", "sourcePlatform", "name", "duration", "durationEndDate", "fixedDuration", "schedule", "targets",
            "openingRule", "overrideMethod", "overrideSettings"},
        u"preset"_s);
    QuorvaneControlChallengePresetV1 read;
    read.version = decode<qint64>(json, "version");
    read.sourcePlatform = decode<QuorvanePlatform>(json, "sourcePlatform");
    read.name = decode<QString>(json, "name");
    read.duration = decode<Lifetime>(json, "duration");
    // The only field here that depends on `coding`.
    read.durationEndDate = decodeOptional<Date>(json, "durationEndDate", coding);
    read.fixedDuration = decodeOptional<QuorvaneFixedDuration>(json, "fixedDuration");
    // The nested readers throw while fields are still being read, so their errors come before
    // those of `validate`: with a repeated day and an overlong name, the day is reported.
    read.schedule = decodeRequired(json, "schedule", readSchedule);
    read.targets = decode<QuorvaneControlChallengeTargetsV1>(json, "targets");
    read.openingRule = decodeRequired(json, "openingRule", readOpeningRule);
    read.overrideMethod = decode<QuorvaneOverrideMethod>(json, "overrideMethod");
    read.overrideSettings = decodeRequired(json, "overrideSettings", readOverrideSettings);
    validate(read);
    preset = std::move(read);
}

} // namespace quorvane
