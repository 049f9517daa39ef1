/*
 * Builds the answers to a blocked-page action and converts them to and from JSON. `refused` looks
 * up the message of a reason and hands over to `failed`, which stores the reason as its text code.
 * `withRequestID` adds the identifier to a copy afterwards, so the builders need not know it.
 */
#include "quorvane-interruption-action-response.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvaneInterruptionActionResponse QuorvaneInterruptionActionResponse::succeeded()
{
    return QuorvaneInterruptionActionResponse {.ok = true};
}

QuorvaneInterruptionActionResponse QuorvaneInterruptionActionResponse::failed(
    QString message, std::optional<QuorvaneInterruptionFailureReason> reason)
{
    QuorvaneInterruptionActionResponse response {.ok = false, .errorMessage = std::move(message)};
    if (reason)
        response.errorReason = code(*reason);
    return response;
}

QuorvaneInterruptionActionResponse QuorvaneInterruptionActionResponse::refused(QuorvaneInterruptionFailureReason reason)
{
    // A reason without a default message gives an empty text here. It still counts as present, so
    // "errorMessage" is written as "" and not left out.
    return failed(defaultMessage(reason).value_or(QString()), reason);
}

QuorvaneInterruptionActionResponse QuorvaneInterruptionActionResponse::withRequestID(const QUuid &id) const
{
    // The original stays unchanged, and an identifier it already had is replaced in the copy.
    QuorvaneInterruptionActionResponse copy = *this;
    copy.requestID = id;
    return copy;
}

void to_json(Json &json, const QuorvaneInterruptionActionResponse &response)
{
    json = Json::object();
    encode(json, "ok", response.ok);
    encodeOptional(json, "errorMessage", response.errorMessage);
    encodeOptional(json, "errorReason", response.errorReason);
    encodeOptional(json, "requestID", response.requestID);
    encodeOptional(json, "timedWait", response.timedWait);
}

void from_json(const Json &json, QuorvaneInterruptionActionResponse &response)
{
    requireObject(json);
    // "ok" is decoded first, so its fault comes before those of the optional keys. The assignment
    // happens after all decodes, so a throwing one leaves `response` as it was.
    response = QuorvaneInterruptionActionResponse {.ok = decode<bool>(json, "ok"),
        .errorMessage = decodeOptional<QString>(json, "errorMessage"),
        .errorReason = decodeOptional<QString>(json, "errorReason"),
        .requestID = decodeOptional<QUuid>(json, "requestID"),
        .timedWait = decodeOptional<QuorvaneInterruptionTimedWait>(json, "timedWait")};
}

} // namespace quorvane
