/*
 * Reads and writes blocked-visit requests as JSON and tells whether one may be granted yet.
 * fromJson() works in a fixed order, because several defaults are computed from fields already
 * read: the kind, the wait, the creation date and the older friction fields. toJson() writes the
 * current form, so defaults filled in from older data become stored values. Reading and writing
 * have to use the same date encoding.
 */
#include "focus-allowed-session-request.h"

#include "foundation/json-coding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Gives at most one step, the first that applies of breath, reflection and wait. A prompt with a
// wait of 30 becomes one reflection step carrying the 30 seconds, not two steps. A zero or
// negative wait on its own gives no step.
QList<QuorvaneInterruptionFrictionStep> legacyFrictionSteps(const FocusAllowedSessionRequest &request)
{
    if (request.breathExercise)
        return {QuorvaneInterruptionFrictionStep::breath(*request.breathExercise)};
    if (request.reflectionPrompt)
        return {QuorvaneInterruptionFrictionStep::reflection(*request.reflectionPrompt, request.waitDurationSeconds)};
    if (request.waitDurationSeconds > 0)
        return {QuorvaneInterruptionFrictionStep::wait(request.waitDurationSeconds)};
    return {};
}

/// A URL is stored as its absolute text; empty text or text that is no URL fails the request.
QUrl decodeStoredURL(const Json &object, std::string_view key)
{
    const QString text = decode<QString>(object, key);
    // QUrl parses tolerantly by default, so it corrects small mistakes in the text instead of
    // refusing them.
    const QUrl url(text);
    if (text.isEmpty() || !url.isValid())
        throw DecodingError(DecodingError::Case::InvalidValue, toQString(key), u"not a URL"_s);
    return url;
}

} // namespace

bool FocusAllowedSessionRequest::isReady(Date date) const
{
    // With 0.2 seconds left the ceiling is 1 and the request is not ready; at exactly 0, or 0.2
    // seconds later, it is at most 0 and the request is ready.
    return std::ceil(readyAt.secondsSince(date)) <= 0.0;
}

bool FocusAllowedSessionRequest::isNoWayOut() const
{
    // The method alone does not decide: a normal request with NoWayOut gives false.
    return kind == QuorvaneInterruptionFlowKind::OverLimit && unlockMethod == QuorvaneOverrideMethod::NoWayOut;
}

FocusAllowedSessionRequest FocusAllowedSessionRequest::fromJson(const Json &json, Date decodedAt, DateEncoding encoding)
{
    requireObject(json);
    FocusAllowedSessionRequest request;
    request.id = decode<QUuid>(json, "id");
    // Read before "readyAt", whose default adds the wait to this date.
    request.createdAt = decodeOptionalDate(json, "createdAt", encoding).value_or(decodedAt);
    request.controlID = decode<QUuid>(json, "pactID");
    // The fallback is for an absent list only; a stored empty list stays empty.
    request.sourceControlIDs = decodeOptional<QList<QUuid>>(json, "sourcePactIDs").value_or(QList {request.controlID});
    request.kind
        = decodeOptional<QuorvaneInterruptionFlowKind>(json, "kind").value_or(QuorvaneInterruptionFlowKind::Normal);
    request.waitDurationSeconds = decodeOptional<qint64>(json, "waitDurationSeconds").value_or(0);
    // Needs the kind and the wait from above. Without a stored method, an over-limit request with
    // a wait of 600 gets LongWait and one with 0 gets PartnerCode, while a normal request gets
    // LongWait even with 0.
    if (const auto method = decodeOptional<QuorvaneOverrideMethod>(json, "unlockMethod"))
        request.unlockMethod = *method;
    else if (request.kind == QuorvaneInterruptionFlowKind::Normal || request.waitDurationSeconds > 0)
        request.unlockMethod = QuorvaneOverrideMethod::LongWait;
    else
        request.unlockMethod = QuorvaneOverrideMethod::PartnerCode;
    request.matchedDomain = decode<QString>(json, "matchedDomain");
    request.returnURL = decodeStoredURL(json, "returnURL");
    request.browserBundleIdentifier = decode<QString>(json, "browserBundleIdentifier");
    // An address that breaks BrowserTabAddress::isValid() makes its decoder throw, so the whole
    // request fails rather than just losing its tab.
    request.browserTabAddress = decodeOptional<BrowserTabAddress>(json, "browserTabAddress");
    request.sessionMinutes = decodeOptional<qint64>(json, "sessionMinutes").value_or(1);
    request.reflectionPrompt = decodeOptional<QuorvaneReflectionPrompt>(json, "reflectionPrompt");
    request.breathExercise = decodeOptional<QuorvaneBreathExercise>(json, "breathExercise");
    // A stored list wins even when it is empty, so a request saved without steps gains none from
    // the older fields. The fallback must stay below the lines that set the wait, the prompt and
    // the exercise it looks at.
    if (auto steps = decodeOptional<QList<QuorvaneInterruptionFrictionStep>>(json, "frictionSteps"))
        request.frictionSteps = std::move(*steps);
    else
        request.frictionSteps = legacyFrictionSteps(request);
    request.allowanceStatusText = decodeOptional<QString>(json, "allowanceStatusText");
    request.allowanceStatusEmphasizedText = decodeOptional<QString>(json, "allowanceStatusEmphasizedText");
    request.commitmentWitnessNames
        = decodeOptional<QList<QString>>(json, "commitmentWitnessNames").value_or(QList<QString> {});
    request.commitmentWitnesses = decodeOptional<QList<QuorvaneSocialProfile>>(json, "commitmentWitnesses")
                                      .value_or(QList<QuorvaneSocialProfile> {});
    request.readyAt
        = decodeOptionalDate(json, "readyAt", encoding)
              .value_or(request.createdAt.addingSeconds(static_cast<TimeInterval>(request.waitDurationSeconds)));
    request.timedWaitID = decodeOptional<QUuid>(json, "timedWaitID");
    return request;
}

Json FocusAllowedSessionRequest::toJson(DateEncoding encoding) const
{
    Json json = Json::object();
    encode(json, "id", id);
    json["createdAt"] = encodeDate(createdAt, encoding);
    encode(json, "pactID", controlID);
    encode(json, "sourcePactIDs", sourceControlIDs);
    encode(json, "kind", kind);
    encode(json, "unlockMethod", unlockMethod);
    encode(json, "matchedDomain", matchedDomain);
    // Fully encoded text keeps reserved and non-ASCII characters escaped, so that
    // decodeStoredURL() can parse it back.
    json["returnURL"] = toStdString(returnURL.toString(QUrl::FullyEncoded));
    encode(json, "browserBundleIdentifier", browserBundleIdentifier);
    encodeOptional(json, "browserTabAddress", browserTabAddress);
    encode(json, "waitDurationSeconds", waitDurationSeconds);
    encode(json, "sessionMinutes", sessionMinutes);
    encode(json, "frictionSteps", frictionSteps);
    encodeOptional(json, "reflectionPrompt", reflectionPrompt);
    encodeOptional(json, "breathExercise", breathExercise);
    encodeOptional(json, "allowanceStatusText", allowanceStatusText);
    encodeOptional(json, "allowanceStatusEmphasizedText", allowanceStatusEmphasizedText);
    encode(json, "commitmentWitnessNames", commitmentWitnessNames);
    encode(json, "commitmentWitnesses", commitmentWitnesses);
    json["readyAt"] = encodeDate(readyAt, encoding);
    encodeOptional(json, "timedWaitID", timedWaitID);
    return json;
}

void to_json(Json &json, const FocusAllowedSessionRequest &request)
{
    // This signature has no room for an encoding, so it uses the one fromJson() takes by default.
    json = request.toJson(DateEncoding::SecondsSinceReference);
}

} // namespace quorvane
