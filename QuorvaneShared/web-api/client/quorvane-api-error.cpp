/*
 * Turns an API error into a JSON object with its code, message and optional reason, and back
 * again.
 */
#include "quorvane-api-error.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvaneAPIError::QuorvaneAPIError(QString code, QString message, std::optional<QString> reason)
    : m_code(std::move(code))
    , m_message(std::move(message))
    , m_reason(std::move(reason))
{
}

void to_json(Json &json, const QuorvaneAPIError &error)
{
    json = Json::object();
    encode(json, "code", error.code());
    encode(json, "message", error.message());
    encodeOptional(json, "reason", error.reason());
}

void from_json(const Json &json, QuorvaneAPIError &error)
{
    requireObject(json);
    // The replacement is built in full before it is assigned, so a decode that throws leaves the
    // caller's error as it was.
    error = QuorvaneAPIError(
        decode<QString>(json, "code"), decode<QString>(json, "message"), decodeOptional<QString>(json, "reason"));
}

} // namespace quorvane
