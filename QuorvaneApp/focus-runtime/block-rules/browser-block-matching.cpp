/*
 * Finds out whether a visited address is blocked and describes the match if it is. A plain URL is
 * first turned into a VisitAddress, and the rest works on that. The plan's strictest control is
 * looked up by id, one of its sites is picked by normalised host, and a rule made for that site
 * gives the answer.
 */
#include "browser-block-matching.h"

#include "focus-runtime/block-rules/browser-block-rule.h"

#include "focus-runtime/model/control-site-match.h"

#include <algorithm>

namespace quorvane {

std::optional<BrowserBlockMatch> blockMatch(const QList<Control> &controls, const RuntimePlan &plan, const QUrl &url)
{
    return blockMatch(controls, plan, VisitAddress(url));
}

std::optional<BrowserBlockMatch> blockMatch(
    const QList<Control> &controls, const RuntimePlan &plan, const VisitAddress &visit)
{
    const std::optional<QString> &host = visit.matchableHost;
    if (!host)
        return std::nullopt;
    if (!plan.strictestControlID)
        return std::nullopt;
    const auto control = std::ranges::find_if(
        controls, [&plan](const Control &candidate) { return candidate.id == *plan.strictestControlID; });
    // The plan can name an id that the given list does not hold; that counts as no match.
    if (control == controls.end())
        return std::nullopt;
    for (const WebsiteTarget &site : control->sites) {
        if (ControlSiteMatch::isProductWebsiteDomain(site.domain))
            continue;
        if (ControlSiteMatch::hostMatchesDomain(*host, site.domain))
            // The rule's own test is final, even where it disagrees with the normalised one (a trailing dot).
            return BrowserBlockRule::forSite(control->id, site.domain, site.displayName).match(visit);
    }
    return std::nullopt;
}

} // namespace quorvane
