/*
 * Reads and writes a profile as a JSON object and leaves the avatar letters to the display-name
 * helper.
 */
#include "quorvane-social-profile.h"

#include "control-model/protection/quorvane-social-display-name.h"
#include "foundation/json-coding.h"

namespace quorvane {

QString QuorvaneSocialProfile::initials() const
{
    return QuorvaneSocialDisplayName::initials(name);
}

void to_json(Json &json, const QuorvaneSocialProfile &profile)
{
    json = Json::object();
    encode(json, "id", profile.id);
    encode(json, "name", profile.name);
    encodeOptional(json, "image", profile.image);
}

void from_json(const Json &json, QuorvaneSocialProfile &profile)
{
    requireObject(json);
    // The new value is complete before it is assigned, so a decode that throws leaves `profile` as
    // it was.
    profile = QuorvaneSocialProfile {.id = decode<QString>(json, "id"),
        .name = decode<QString>(json, "name"),
        .image = decodeOptional<QString>(json, "image")};
}

} // namespace quorvane
