/*
 * Converts a reflection prompt to and from a JSON object, with both directions using the same five
 * keys.
 */
#include "quorvane-reflection-prompt.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneReflectionPrompt &prompt)
{
    json = Json::object();
    encode(json, "id", prompt.id);
    encode(json, "kind", prompt.kind);
    encode(json, "text", prompt.text);
    // A missing attribution or source stays distinct from an empty one, because no key is written
    // for it.
    encodeOptional(json, "attribution", prompt.attribution);
    encodeOptional(json, "source", prompt.source);
}

void from_json(const Json &json, QuorvaneReflectionPrompt &prompt)
{
    requireObject(json);
    // Assigned only after every field has decoded, so a throwing decode never leaves a half-filled
    // prompt.
    prompt = QuorvaneReflectionPrompt {.id = decode<QString>(json, "id"),
        .kind = decode<QuorvaneReflectionPrompt::Kind>(json, "kind"),
        .text = decode<QString>(json, "text"),
        .attribution = decodeOptional<QString>(json, "attribution"),
        .source = decodeOptional<QString>(json, "source")};
}

} // namespace quorvane
