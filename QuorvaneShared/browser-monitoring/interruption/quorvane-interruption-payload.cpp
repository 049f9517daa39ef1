/*
 * Converts the blocked page's payload to and from JSON. Writing puts the fields straight into the
 * object, with the URLs as encoded text. Reading fills a local payload key by key, checks both
 * URLs on the way, and derives the friction steps from older fields when no list is given. The
 * order of the reads matters, because that derivation uses fields decoded before it.
 */
#include "quorvane-interruption-payload.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Gives at most one step, and the first match wins: a payload with a breath exercise and a wait of
// 30 gives the breath alone. The exercise, the prompt and the wait must already be decoded when
// this is called.
QList<QuorvaneInterruptionFrictionStep> legacyFrictionSteps(const QuorvaneInterruptionPayload &payload)
{
    if (payload.breathExercise)
        return {QuorvaneInterruptionFrictionStep::breath(*payload.breathExercise)};
    // The wait is passed on even when it is 0; only the plain wait below needs a value above 0.
    if (payload.reflectionPrompt)
        return {QuorvaneInterruptionFrictionStep::reflection(*payload.reflectionPrompt, payload.waitDurationSeconds)};
    if (payload.waitDurationSeconds > 0)
        return {QuorvaneInterruptionFrictionStep::wait(payload.waitDurationSeconds)};
    return {};
}

} // namespace

std::string interruptionURLText(const QUrl &url)
{
    // The fully encoded form is plain ASCII, so its bytes can go into the JSON text without
    // further conversion.
    return url.toEncoded(QUrl::FullyEncoded).toStdString();
}

QUrl decodeInterruptionURL(const Json &object, std::string_view key)
{
    const QString text = decode<QString>(object, key);
    // Strict mode rejects malformed text, such as a `%` without two hex digits after it, where the
    // default tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throw DecodingError(DecodingError::Case::InvalidValue, toQString(key), u"not a URL"_s);
    return url;
}

void to_json(Json &json, const QuorvaneInterruptionPayload &payload)
{
    json = Json::object();
    encode(json, "requestID", payload.requestID);
    // The key differs from the field's name, so it must stay the same here and in `from_json`.
    encode(json, "pactID", payload.controlID);
    encode(json, "matchedDomain", payload.matchedDomain);
    encode(json, "returnURL", interruptionURLText(payload.returnURL));
    encode(json, "interruptionActionURL", interruptionURLText(payload.interruptionActionURL));
    encode(json, "browserBundleIdentifier", payload.browserBundleIdentifier);
    encode(json, "kind", payload.kind);
    encode(json, "unlockMethod", payload.unlockMethod);
    encode(json, "waitDurationSeconds", payload.waitDurationSeconds);
    encode(json, "sessionMinutes", payload.sessionMinutes);
    // Written even when empty, because `from_json` takes a missing list for the older form. With
    // no steps and a wait of 30, leaving the key out would bring back a 30-second wait step on
    // reading.
    encode(json, "frictionSteps", payload.frictionSteps);
    encodeOptional(json, "reflectionPrompt", payload.reflectionPrompt);
    encodeOptional(json, "breathExercise", payload.breathExercise);
    encodeOptional(json, "allowanceStatusText", payload.allowanceStatusText);
    encodeOptional(json, "allowanceStatusEmphasizedText", payload.allowanceStatusEmphasizedText);
    encodeOptional(json, "accountabilityPartnerDisplayName", payload.accountabilityPartnerDisplayName);
    encode(json, "commitmentWitnessNames", payload.commitmentWitnessNames);
    encode(json, "commitmentWitnesses", payload.commitmentWitnesses);
    encodeOptional(json, "currentStreakDays", payload.currentStreakDays);
    encodeOptional(json, "overrideReason", payload.overrideReason);
    encodeOptional(json, "timedWait", payload.timedWait);
}

void from_json(const Json &json, QuorvaneInterruptionPayload &payload)
{
    requireObject(json);
    // Everything is read into this local first, so a decode that throws halfway leaves the
    // caller's `payload` untouched.
    QuorvaneInterruptionPayload decoded;
    decoded.requestID = decode<QUuid>(json, "requestID");
    decoded.controlID = decode<QUuid>(json, "pactID");
    decoded.matchedDomain = decode<QString>(json, "matchedDomain");
    decoded.returnURL = decodeInterruptionURL(json, "returnURL");
    decoded.interruptionActionURL = decodeInterruptionURL(json, "interruptionActionURL");
    decoded.browserBundleIdentifier = decode<QString>(json, "browserBundleIdentifier");
    decoded.kind = decode<QuorvaneInterruptionFlowKind>(json, "kind");
    decoded.unlockMethod = decode<QuorvaneOverrideMethod>(json, "unlockMethod");
    decoded.waitDurationSeconds = decode<qint64>(json, "waitDurationSeconds");
    decoded.timedWait = decodeOptional<QuorvaneInterruptionTimedWait>(json, "timedWait");
    decoded.sessionMinutes = decode<qint64>(json, "sessionMinutes");
    decoded.reflectionPrompt = decodeOptional<QuorvaneReflectionPrompt>(json, "reflectionPrompt");
    decoded.breathExercise = decodeOptional<QuorvaneBreathExercise>(json, "breathExercise");
    // A list that is present but empty is kept as it is. The fallback reads `decoded`, so this
    // must stay below the wait, the prompt and the exercise; placed above them it would see their
    // defaults and give no steps.
    if (auto steps = decodeOptional<QList<QuorvaneInterruptionFrictionStep>>(json, "frictionSteps"))
        decoded.frictionSteps = std::move(*steps);
    else
        decoded.frictionSteps = legacyFrictionSteps(decoded);
    decoded.allowanceStatusText = decodeOptional<QString>(json, "allowanceStatusText");
    decoded.allowanceStatusEmphasizedText = decodeOptional<QString>(json, "allowanceStatusEmphasizedText");
    decoded.accountabilityPartnerDisplayName = decodeOptional<QString>(json, "accountabilityPartnerDisplayName");
    // Older input may lack either witness list, and an absent one is not an error.
    decoded.commitmentWitnessNames
        = decodeOptional<QList<QString>>(json, "commitmentWitnessNames").value_or(QList<QString> {});
    decoded.commitmentWitnesses = decodeOptional<QList<QuorvaneSocialProfile>>(json, "commitmentWitnesses")
                                      .value_or(QList<QuorvaneSocialProfile> {});
    decoded.currentStreakDays = decodeOptional<qint64>(json, "currentStreakDays");
    decoded.overrideReason = decodeOptional<QuorvaneInterruptionOverrideReason>(json, "overrideReason");
    payload = std::move(decoded);
}

} // namespace quorvane
