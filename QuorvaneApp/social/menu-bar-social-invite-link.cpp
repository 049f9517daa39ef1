/*
 * Checks an invite link against the website's origin and returns it as a URL, or nothing at the
 * first mismatch.
 */
#include "menu-bar-social-invite-link.h"

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<QUrl> validatedSocialInviteURL(const QuorvaneSocialLink &link, const QUrl &websiteOrigin)
{
    const QUrl url(link.url, QUrl::StrictMode);
    // An unwritten port reads as -1, so an explicit default port does not match an origin without
    // one.
    if (!url.isValid() || url.scheme() != websiteOrigin.scheme() || url.host() != websiteOrigin.host()
        || url.port() != websiteOrigin.port())
        return std::nullopt;
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    // Splitting the encoded path keeps an escaped slash inside its segment.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    if (segments.size() != 2 || segments.constFirst() != u"join")
        return std::nullopt;
    return url;
}

} // namespace quorvane
