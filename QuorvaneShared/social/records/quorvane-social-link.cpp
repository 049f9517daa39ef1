/*
 * Maps the invite link to and from JSON, keeping the address as plain text without checking that
 * it is a valid URL.
 */
#include "quorvane-social-link.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialLink &link)
{
    json = Json::object();
    encode(json, "slug", link.slug);
    encode(json, "url", link.url);
}

void from_json(const Json &json, QuorvaneSocialLink &link)
{
    requireObject(json);
    link = QuorvaneSocialLink {.slug = decode<QString>(json, "slug"), .url = decode<QString>(json, "url")};
}

} // namespace quorvane
