/*
 * Maps an invite link's preview to and from JSON.
 */
#include "quorvane-social-link-preview.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialLinkPreview &preview)
{
    json = Json::object();
    encode(json, "slug", preview.slug);
    encode(json, "inviter", preview.inviter);
}

void from_json(const Json &json, QuorvaneSocialLinkPreview &preview)
{
    requireObject(json);
    // Both fields are required, and the preview is assigned only after both have been read.
    preview = QuorvaneSocialLinkPreview {
        .slug = decode<QString>(json, "slug"), .inviter = decode<QuorvaneSocialProfile>(json, "inviter")};
}

} // namespace quorvane
