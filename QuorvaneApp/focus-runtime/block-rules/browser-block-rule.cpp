/*
 * Makes a rule for one site, tests visits against it, and turns it into JSON and back. A URL is
 * wrapped in a VisitAddress first; the test then trims the host and leaves the domain comparison
 * to ControlSiteMatch. A successful match carries the rule's own fields along with the visited
 * URL.
 */
#include "browser-block-rule.h"

#include "focus-runtime/model/control-site-match.h"
#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

BrowserBlockRule BrowserBlockRule::forSite(const QUuid &controlID, const QString &domain, const QString &displayName)
{
    return BrowserBlockRule {.id = uuidString(controlID) + u'-' + domain,
        .controlID = controlID,
        .host = domain,
        .displayName = displayName};
}

std::optional<BrowserBlockMatch> BrowserBlockRule::match(const QUrl &url) const
{
    return match(VisitAddress(url));
}

std::optional<BrowserBlockMatch> BrowserBlockRule::match(const VisitAddress &visit) const
{
    if (!visit.isWeb)
        return std::nullopt;
    QString urlHost = visit.host.toLower();
    if (urlHost.isEmpty())
        return std::nullopt;
    if (urlHost.startsWith(u"www."_s))
        urlHost.remove(0, 4);
    if (!ControlSiteMatch::hostMatchesDomain(urlHost, host))
        return std::nullopt;
    return BrowserBlockMatch {
        .ruleID = id, .controlID = controlID, .domain = host, .displayName = displayName, .originalURL = visit.url};
}

void to_json(Json &json, const BrowserBlockRule &rule)
{
    json = Json::object();
    encode(json, "id", rule.id);
    encode(json, "pactID", rule.controlID);
    encode(json, "host", rule.host);
    encode(json, "displayName", rule.displayName);
}

void from_json(const Json &json, BrowserBlockRule &rule)
{
    requireObject(json);
    // Assigned as a whole, so a key that fails to decode leaves the rule as it was.
    rule = BrowserBlockRule {.id = decode<QString>(json, "id"),
        .controlID = decode<QUuid>(json, "pactID"),
        .host = decode<QString>(json, "host"),
        .displayName = decode<QString>(json, "displayName")};
}

} // namespace quorvane
