/*
 * Decides whether telemetry names, properties and user IDs are acceptable, and shortens free-form
 * text to a bounded form. `hasValidValues()`, `allowedPropertyKeys()` and `meetsRequiredValues()`
 * look at separate aspects and do not call one another, so a full check of an event needs all
 * three. The normalisers rewrite their input instead of rejecting it. The tables and patterns are
 * function-local statics, built on first use and only read afterwards, which lets threads share
 * them.
 */
#include "quorvane-telemetry-validation.h"

#include "foundation/json-coding.h"
#include "telemetry/vocabulary/quorvane-telemetry-permission-authorization-status.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Key = QuorvaneTelemetryPropertyKey;
using Name = QuorvaneTelemetryEventName;
using KeySet = std::set<Key>;

// Both limits count user-perceived characters, not UTF-16 code units, so a string within the limit
// can have a larger `size()`.
constexpr qsizetype maximumTokenLength = 64;
constexpr qsizetype maximumMessageLength = 256;

/// The boundaries of user-perceived characters, so a token's length is what a reader would count.
QList<qsizetype> graphemeBoundaries(const QString &text)
{
    // Holds the end position of each character, without the leading 0: "abc" gives 1, 2, 3. The
    // list's size is therefore the character count, and empty text gives an empty list.
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype position = finder.toNextBoundary(); position != -1; position = finder.toNextBoundary())
        boundaries.append(position);
    return boundaries;
}

/// The first `count` user-perceived characters.
QString graphemePrefix(const QString &text, qsizetype count)
{
    const QList<qsizetype> boundaries = graphemeBoundaries(text);
    if (boundaries.size() <= count)
        return text;
    // `count` must be at least 1 here. For "abc" and a count of 2, entry 1 is position 2, which
    // leaves "ab"; cutting at a boundary never splits a character.
    return text.left(boundaries.at(count - 1));
}

// The anchored pattern has to match the whole string, so "step-2" passes while "step 2" or a token
// with a trailing line break fails. A length of 64 passes, 65 does not.
bool isValidToken(const QString &token)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[A-Za-z0-9_-]+"_s));
    return !token.isEmpty() && graphemeBoundaries(token).size() <= maximumTokenLength
        && pattern.match(token).hasMatch();
}

bool isValidValue(const QuorvaneTelemetryPropertyValue &value)
{
    switch (value.kind()) {
    case QuorvaneTelemetryPropertyValue::Kind::Boolean:
        return true;
    case QuorvaneTelemetryPropertyValue::Kind::Integer:
        // Zero passes; a negative count makes the whole property set invalid through
        // `hasValidValues()`.
        return std::get<std::int64_t>(value.storage()) >= 0;
    case QuorvaneTelemetryPropertyValue::Kind::Number: {
        // The finite test is needed for infinity, which would pass the comparison with zero.
        const double number = std::get<double>(value.storage());
        // -0.0 >= 0 holds, so negative zero passes.
        return std::isfinite(number) && number >= 0.0;
    }
    case QuorvaneTelemetryPropertyValue::Kind::Token:
        return isValidToken(std::get<QString>(value.storage()));
    }
    Q_UNREACHABLE();
}

// The keys shared by `ControlCreated` and `ControlUpdated`. An entry added here is allowed on
// both.
const KeySet &controlKeys()
{
    static const KeySet keys {Key::ComposerVersion, Key::Duration, Key::Schedule, Key::FrictionVariant,
        Key::OverrideVariant, Key::ControlledTargetAppCount, Key::ControlledTargetCategoryCount,
        Key::ControlledTargetWebsiteCount, Key::ControlledTargetCount, Key::AccessMode, Key::FrictionStackCount,
        Key::HardenEditing, Key::HardenUninstall, Key::HardenQuitting, Key::ScheduleDayCategory};
    return keys;
}

// Takes the set by value, so the shared set stays unchanged. `ControlCreated` passes one key and
// gets 16: its `CreationMode` and the 15 control keys.
KeySet withControlKeys(KeySet keys)
{
    keys.insert(controlKeys().cbegin(), controlKeys().cend());
    return keys;
}

const std::map<Name, KeySet> &allowedKeyTable()
{
    // Lists which keys go with an event name. Whether a key must be present, and with which token,
    // is the concern of `meetsRequiredValues()`.
    static const std::map<Name, KeySet> table = [] {
        std::map<Name, KeySet> entries;
        const auto add = [&](std::initializer_list<Name> names, const KeySet &keys) {
            // `emplace` keeps an existing entry, so a name listed twice would keep the keys of its
            // first row.
            for (const Name name : names)
                entries.emplace(name, keys);
        };
        add({Name::OnboardingStarted, Name::OnboardingCompleted}, {Key::Flow});
        add({Name::OnboardingStepViewed, Name::OnboardingStepCompleted}, {Key::Flow, Key::Step});
        add({Name::OnboardingPermissionRequested}, {Key::Flow, Key::Permission});
        add({Name::OnboardingPermissionResolved}, {Key::Flow, Key::Permission, Key::Outcome});
        add({Name::PermissionStatusChanged}, {Key::Permission, Key::Outcome});
        add({Name::UserSignedIn}, {Key::Provider, Key::SignupSource});
        // An empty set is still an entry: these names are known but have no keys, unlike a name
        // missing from the table.
        add({Name::UserSignedOut, Name::SocialLinkShareStarted, Name::SocialLinkOpenedInApp,
                Name::EncouragementShareStarted, Name::ChallengeShareStarted, Name::ChallengeOpenedInApp,
                Name::ControlDeleted},
            {});
        add({Name::ChallengeCreationStarted},
            {Key::ControlledTargetAppCount, Key::ControlledTargetCategoryCount, Key::ControlledTargetWebsiteCount});
        add({Name::ControlComposerStarted, Name::ControlComposerAbandoned}, {Key::CreationMode, Key::ComposerVersion});
        add({Name::ControlComposerStepViewed, Name::ControlComposerStepCompleted},
            {Key::CreationMode, Key::Step, Key::ComposerVersion});
        add({Name::ControlComposerValidationFailed},
            {Key::CreationMode, Key::Step, Key::ValidationRule, Key::ComposerVersion});
        add({Name::ControlCreated}, withControlKeys({Key::CreationMode}));
        add({Name::ControlUpdated}, controlKeys());
        add({Name::ControlSaveFailed}, {Key::CreationMode, Key::Step, Key::Outcome, Key::ComposerVersion});
        add({Name::ControlActionDispatched, Name::ControlActionReceived}, {Key::Action, Key::Handoff});
        add({Name::FrictionStarted, Name::OverrideStarted}, {Key::AttemptID, Key::Variant});
        add({Name::FrictionStepViewed, Name::FrictionStepCompleted, Name::OverrideStepViewed,
                Name::OverrideStepCompleted},
            {Key::AttemptID, Key::Variant, Key::Step, Key::StepIndex});
        add({Name::FrictionCompleted, Name::FrictionCancelled, Name::FrictionFailed, Name::OverrideCompleted,
                Name::OverrideCancelled, Name::OverrideFailed},
            {Key::AttemptID, Key::Variant, Key::Outcome});
        add({Name::AllowedSessionStarted}, {Key::AccessPath});
        add({Name::AllowedSessionEnded}, {Key::EndReason});
        add({Name::DailyRecapEligible, Name::DailyRecapPresented, Name::DailyRecapCompleted,
                Name::ReviewRequestTriggered},
            {Key::RecapSource});
        add({Name::DailyRecapStreakPresented}, {Key::RecapSource, Key::CurrentStreak, Key::BestStreak, Key::Outcome});
        add({Name::DailyRecapXpPresented}, {Key::RecapSource, Key::CurrentXP, Key::AllTimeXP, Key::Outcome});
        add({Name::DailyRecapInfoOpened}, {Key::RecapSource, Key::Topic});
        add({Name::DailyRecapDismissed}, {Key::RecapSource, Key::Step});
        add({Name::UserErrorPresented, Name::UserErrorRecovered}, {Key::ErrorCode, Key::Operation, Key::AttemptID});
        add({Name::UserErrorActionSelected}, {Key::ErrorCode, Key::Operation, Key::Action, Key::AttemptID});
        return entries;
    }();
    return table;
}

/// The token under `key`, when the properties hold one there.
bool holdsTokenAmong(const QuorvaneTelemetryProperties &properties, Key key, const QStringList &accepted)
{
    const auto found = properties.values.find(key);
    if (found == properties.values.end())
        return false;
    // A missing key, a value without token text and a token outside the list all give false, so a
    // required property cannot be left out.
    const auto token = found->second.tokenText();
    return token && accepted.contains(*token);
}

} // namespace

// Looks at values only, not at keys, and is true for an empty set of properties.
bool hasValidValues(const QuorvaneTelemetryProperties &properties)
{
    return std::all_of(properties.values.cbegin(), properties.values.cend(),
        [](const auto &entry) { return isValidValue(entry.second); });
}

// Null means the name has no row, as for `Pageview`, while an empty set means a row without keys;
// callers must tell the two apart. The pointer refers into the static table, so it stays valid and
// must not be deleted.
const std::set<QuorvaneTelemetryPropertyKey> *allowedPropertyKeys(QuorvaneTelemetryEventName name)
{
    const auto &table = allowedKeyTable();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

// Adds conditions for two permission events; other names pass without a look at their properties.
// `OnboardingPermissionResolved` passes with the outcome "skipped" and fails with no outcome.
bool meetsRequiredValues(QuorvaneTelemetryEventName name, const QuorvaneTelemetryProperties &properties)
{
    switch (name) {
    case Name::OnboardingPermissionResolved: {
        static const QStringList outcomes {
            u"granted"_s, u"denied"_s, u"restricted"_s, u"not_determined"_s, u"unavailable"_s, u"skipped"_s};
        return holdsTokenAmong(properties, Key::Outcome, outcomes);
    }
    case Name::PermissionStatusChanged: {
        static const QStringList permissions {u"screen_time"_s, u"notifications"_s};
        // Built from the enum's cases, so a new authorization status is accepted without a change
        // here, whereas the literal lists in this method have to be edited by hand.
        static const QStringList outcomes = [] {
            QStringList statuses;
            for (const auto status : allCases<QuorvaneTelemetryPermissionAuthorizationStatus>())
                statuses.append(rawValue(status));
            return statuses;
        }();
        return holdsTokenAmong(properties, Key::Permission, permissions)
            && holdsTokenAmong(properties, Key::Outcome, outcomes);
    }
    default:
        return true;
    }
}

// Rewrites text character by character: "Sign In!" becomes "sign_in_". Empty text gives an empty
// token, which `isValidToken()` rejects.
QString normalizedToken(const QString &text)
{
    // Lower-casing comes before the boundaries are computed because it can change the length of
    // the text; positions taken from the original might not fit.
    const QString lowered = text.toLower();
    QString token;
    qsizetype start = 0;
    qsizetype kept = 0;
    for (const qsizetype end : graphemeBoundaries(lowered)) {
        // Checked before appending, so the token ends after 64 kept or replaced characters.
        if (kept == maximumTokenLength)
            break;
        const QStringView character = QStringView(lowered).sliced(start, end - start);
        // A character is judged by its base: "é" written as "e" and a combining accent stays whole.
        const char32_t base = character.toUcs4().value(0);
        // A rejected character becomes a single underscore however many code units it has, so the
        // length in characters is preserved.
        if (QChar::isLetterOrNumber(base))
            token += character;
        else
            token += u'_';
        ++kept;
        // Advances for replaced characters too; otherwise the next slice would include them again.
        start = end;
    }
    return token;
}

QString normalizedTypeName(const std::exception &error)
{
    // `std::exception` is polymorphic, so this names the object's actual type even though the
    // parameter is a base reference.
    const char *mangled = typeid(error).name();
    int status = 0;
    // `__cxa_demangle` returns memory from `malloc`, hence `std::free` as the deleter. If
    // demangling fails, the mangled name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const QString fullName = QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
    // Drop the namespaces and enclosing classes, but not a "::" inside template arguments.
    qsizetype depth = 0;
    // Moves past each "::" found outside angle brackets, so the last one decides. For
    // "app::Box<std::string>" it ends at 5, leaving "Box<std::string>", which is normalised to
    // "box_std__string_".
    qsizetype nameStart = 0;
    for (qsizetype index = 0; index < fullName.size(); ++index) {
        const QChar character = fullName.at(index);
        if (character == u'<')
            ++depth;
        else if (character == u'>')
            --depth;
        else if (depth == 0 && character == u':' && index + 1 < fullName.size() && fullName.at(index + 1) == u':')
            nameStart = index + 2;
    }
    return normalizedToken(fullName.mid(nameStart));
}

QString normalizedExceptionMessage(const QString &message)
{
    // Trimming first keeps leading blanks from using up the 256 characters. Case and punctuation
    // stay, unlike in `normalizedToken()`.
    return graphemePrefix(message.trimmed(), maximumMessageLength);
}

// Accepts 1 to 128 ASCII letters, digits, underscores or hyphens, twice the length allowed for a
// token. The ID is only tested, never rewritten, so an empty one or one with a space or "@" is
// refused.
bool isValidTelemetryUserID(const QString &userID)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"[A-Za-z0-9_-]{1,128}"_s));
    return pattern.match(userID).hasMatch();
}

} // namespace quorvane
