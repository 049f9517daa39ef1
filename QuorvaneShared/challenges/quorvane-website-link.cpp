/*
 * Accepts a link only when its parts match a given origin and path, and returns it parsed.
 */
#include "quorvane-website-link.h"

namespace quorvane::QuorvaneWebsiteLink {

std::optional<QUrl> trusted(const QString &link, const QuorvaneOrigin &website, QStringView expectedPath)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QUrl &origin = website.url();
    // An omitted port compares as -1, so a link that spells out 443 does not match an origin
    // without a port.
    if (url.scheme() != origin.scheme() || url.host().compare(origin.host(), Qt::CaseInsensitive) != 0
        || url.port(-1) != origin.port(-1))
        return std::nullopt;
    if (url.path(QUrl::FullyEncoded) != expectedPath)
        return std::nullopt;
    return url;
}

} // namespace quorvane::QuorvaneWebsiteLink
