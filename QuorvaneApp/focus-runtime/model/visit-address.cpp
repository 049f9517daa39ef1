/*
 * Splits a URL into the parts that site rules compare; the host is read from the url member
 * because visited is already moved from.
 */
#include "visit-address.h"

#include "control-model/record/website-target.h"

using namespace Qt::StringLiterals;

namespace quorvane {

VisitAddress::VisitAddress(QUrl visited)
    : url(std::move(visited))
    , host(url.host(QUrl::FullyEncoded))
{
    const QString scheme = url.scheme().toLower();
    isWeb = scheme == u"http"_s || scheme == u"https"_s;
    if (isWeb && !host.isEmpty())
        matchableHost = WebsiteTarget::normalizeDomain(host.toLower());
}

} // namespace quorvane
