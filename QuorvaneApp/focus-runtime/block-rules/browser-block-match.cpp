/*
 * Gives a caught tab URL a text identity and its JSON form. Both use the same URL text.
 */
#include "browser-block-match.h"

#include "browser-monitoring/interruption/quorvane-interruption-payload.h"
#include "foundation/json-coding.h"

namespace quorvane {

QString BrowserBlockMatch::id() const
{
    return ruleID + u'|' + QString::fromStdString(interruptionURLText(originalURL));
}

void to_json(Json &json, const BrowserBlockMatch &match)
{
    json = Json::object();
    encode(json, "ruleID", match.ruleID);
    // The key differs from the member name; reader and writer must keep the same one, or stored
    // matches no longer decode.
    encode(json, "pactID", match.controlID);
    encode(json, "domain", match.domain);
    encode(json, "displayName", match.displayName);
    encode(json, "originalURL", interruptionURLText(match.originalURL));
}

void from_json(const Json &json, BrowserBlockMatch &match)
{
    requireObject(json);
    // The assignment happens after every member is decoded, so a throw leaves match as it was.
    match = BrowserBlockMatch {.ruleID = decode<QString>(json, "ruleID"),
        .controlID = decode<QUuid>(json, "pactID"),
        .domain = decode<QString>(json, "domain"),
        .displayName = decode<QString>(json, "displayName"),
        .originalURL = decodeInterruptionURL(json, "originalURL")};
}

} // namespace quorvane
