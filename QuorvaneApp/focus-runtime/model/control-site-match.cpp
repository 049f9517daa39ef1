/*
 * Ties a visited host to a control's sites. The suffix comparison in hostMatchesDomain is the base
 * on which both the product-domain test and the site search are built. Whether the control applies
 * at a given moment is a separate question, answered from its own activity and its schedule.
 */
#include "control-site-match.h"

#include "focus-runtime/model/visit-address.h"

#include "control-model/draft/control-draft.h"

using namespace Qt::StringLiterals;

namespace quorvane::ControlSiteMatch {

QString productWebsiteDomain()
{
    return ControlDraft::productWebDomain.toString();
}

bool isProductWebsiteDomain(QStringView domain)
{
    return hostMatchesDomain(domain, ControlDraft::productWebDomain);
}

QString urlHost(const QUrl &url)
{
    return url.host(QUrl::FullyEncoded);
}

std::optional<QString> matchableHost(const QUrl &url)
{
    return VisitAddress(url).matchableHost;
}

bool hostMatchesDomain(QStringView host, QStringView domain)
{
    if (host == domain)
        return true;
    // The dot keeps look-alikes out: for "example.com" (11 characters), "a.example.com" (13) has a
    // dot at index 1 and matches, while "badexample.com" (14) has "d" at index 2 and does not. The
    // size test comes first and keeps that index from going negative.
    return host.size() > domain.size() && host.endsWith(domain) && host[host.size() - domain.size() - 1] == u'.';
}

// The result points into the control's own list, so it holds only while the control lives and its
// sites stay unchanged.
const WebsiteTarget *firstMatchingSite(const Control &control, QStringView host)
{
    for (const WebsiteTarget &site : control.sites) {
        if (isProductWebsiteDomain(site.domain))
            continue;
        if (hostMatchesDomain(host, site.domain))
            return &site;
    }
    return nullptr;
}

bool isInForce(const Control &control, Date date, const Calendar &calendar)
{
    return control.isActive(date, calendar) && control.schedule.isActive(date, calendar);
}

} // namespace quorvane::ControlSiteMatch
