/*
 * Converts the sign-in proof and its nested provider profile to and from JSON objects. Only
 * "token" goes through the plain encode and decode; the other members use the optional forms. Keys
 * are spelled out in both directions, so renaming one means changing its writer and reader
 * together.
 */
#include "quorvane-account-id-token.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneAccountProviderProfile &profile)
{
    // Starting from a fresh object discards whatever the target held and yields an object even
    // when no profile detail is set.
    json = Json::object();
    encodeOptional(json, "name", profile.name);
    encodeOptional(json, "email", profile.email);
    encodeOptional(json, "image", profile.image);
}

void from_json(const Json &json, QuorvaneAccountProviderProfile &profile)
{
    requireObject(json);
    profile.name = decodeOptional<QString>(json, "name");
    profile.email = decodeOptional<QString>(json, "email");
    profile.image = decodeOptional<QString>(json, "image");
}

void to_json(Json &json, const QuorvaneAccountIDToken &token)
{
    json = Json::object();
    encode(json, "token", token.token);
    encodeOptional(json, "authorizationCode", token.authorizationCode);
    encodeOptional(json, "nonce", token.nonce);
    encodeOptional(json, "accessToken", token.accessToken);
    encodeOptional(json, "refreshToken", token.refreshToken);
    encodeOptional(json, "profile", token.profile);
}

void from_json(const Json &json, QuorvaneAccountIDToken &token)
{
    requireObject(json);
    token.token = decode<QString>(json, "token");
    // Each optional member is assigned in turn, so a reused token does not keep its earlier
    // values.
    token.authorizationCode = decodeOptional<QString>(json, "authorizationCode");
    token.nonce = decodeOptional<QString>(json, "nonce");
    token.accessToken = decodeOptional<QString>(json, "accessToken");
    token.refreshToken = decodeOptional<QString>(json, "refreshToken");
    token.profile = decodeOptional<QuorvaneAccountProviderProfile>(json, "profile");
}

} // namespace quorvane
