/*
 * Converts the answer to accepting an invite to and from a JSON object with four keys, which both
 * directions must spell alike.
 */
#include "quorvane-social-accept-result.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneSocialAcceptResult &result, DateEncoding coding)
{
    json = Json::object();
    // Of the four fields, only the connection is given the caller's date coding.
    encode(json, "connection", result.connection, coding);
    encode(json, "inviter", result.inviter);
    encode(json, "alreadyConnected", result.alreadyConnected);
    encode(json, "shouldPromptAccountabilityPartner", result.shouldPromptAccountabilityPartner);
}

void decodeJson(const Json &json, QuorvaneSocialAcceptResult &result, DateEncoding coding)
{
    requireObject(json);
    // The new value is built in full before it is assigned, so a field that throws while decoding
    // leaves the caller's result unchanged.
    result = QuorvaneSocialAcceptResult {
        .connection = decode<QuorvaneSocialAcceptedConnection>(json, "connection", coding),
        .inviter = decode<QuorvaneSocialProfile>(json, "inviter"),
        .alreadyConnected = decode<bool>(json, "alreadyConnected"),
        .shouldPromptAccountabilityPartner = decode<bool>(json, "shouldPromptAccountabilityPartner")};
}

} // namespace quorvane
