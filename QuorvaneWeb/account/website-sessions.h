#pragma once

#include "web-api/web-service-database.h"
#include "web-api/web-service-request.h"

#include <QString>

#include <optional>
#include <string>

namespace quorvane {

/// The person signed in on the website in this browser.
struct WebsiteVisitor {
    QString accountID {};
    QString name {};
    /// The kept form of the session's token.
    QString tokenDigest {};
};

/// The website's own sign-in state: an API session whose token the browser keeps in the session cookie. Unlike the
/// app's, the cookie goes along when a link from elsewhere opens one of the website's pages (SameSite=Lax), so that an
/// invite opened from a message finds its visitor signed in; a form posted from another site carries none.
namespace WebsiteSessions {

/// The visitor of the request's session; none without a live one (never a refusal). Runs inside a transaction.
[[nodiscard]] std::optional<WebsiteVisitor> visitor(
    WebServiceDatabase &database, const WebServiceRequest &request, Date now);
/// The Set-Cookie value that keeps a website session in the browser.
[[nodiscard]] std::string cookie(const QString &token);
/// Whether a form post came from the website's own pages: the browser says the request stayed on this site, or names
/// this site as its origin; a post another site's page made says otherwise and is not acted on (and carries no
/// session cookie either).
[[nodiscard]] bool isFromOwnPage(const WebServiceRequest &request);
/// Whether `path` may follow a sign-in: one of the website's own pages, nothing that leads elsewhere.
[[nodiscard]] bool isReturnPath(QStringView path);
/// The sign-in page's address that comes back to `returnPath`.
[[nodiscard]] QString signInAddress(QStringView returnPath);
/// The strip above a page that says who is signed in, with the way to sign in or out that comes back to
/// `returnPath`.
[[nodiscard]] QString stateMarkup(const std::optional<WebsiteVisitor> &visitor, QStringView returnPath);

} // namespace WebsiteSessions

} // namespace quorvane
