/*
 * Converts the invite link preview answer to and from a JSON object that nests the preview under
 * one key, without a date coding.
 */
#include "quorvane-social-link-preview-data.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialLinkPreviewData &data)
{
    json = Json::object();
    encode(json, "preview", data.preview);
}

void from_json(const Json &json, QuorvaneSocialLinkPreviewData &data)
{
    requireObject(json);
    data.preview = decode<QuorvaneSocialLinkPreview>(json, "preview");
}

} // namespace quorvane
