/*
 * Maps a challenge link to and from a JSON object with two strings, neither of which is checked
 * for its form or rewritten.
 */
#include "quorvane-control-challenge-link.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneControlChallengeLink &link)
{
    json = Json::object();
    encode(json, "slug", link.slug);
    encode(json, "url", link.url);
}

void from_json(const Json &json, QuorvaneControlChallengeLink &link)
{
    requireObject(json);
    link = QuorvaneControlChallengeLink {.slug = decode<QString>(json, "slug"), .url = decode<QString>(json, "url")};
}

} // namespace quorvane
