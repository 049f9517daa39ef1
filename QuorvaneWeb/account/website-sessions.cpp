/*
 * Works out who is signed in from the request's session cookie and supplies what the website's
 * pages need around that: the cookie, the strip to sign in or out, and the checks on where a form
 * came from and where a sign-in may lead. Sessions are read through WebAccounts, and nothing is
 * kept here. The return path travels as "next" through the address or the form and is checked with
 * isReturnPath when it comes back.
 */
#include "website-sessions.h"

#include "account/web-accounts.h"
#include "account/website-sign-in-page.h"
#include "web-api/web-page.h"
#include "web-api/web-service-refusal.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorvane::WebsiteSessions {

std::optional<WebsiteVisitor> visitor(WebServiceDatabase &database, const WebServiceRequest &request, Date now)
{
    // Both calls below can refuse. Only refusals are turned into "not signed in"; any other
    // exception still reaches the caller.
    try {
        const WebSession session = WebAccounts::requireSession(database, request, now);
        return WebsiteVisitor {.accountID = session.accountID,
            .name = WebAccounts::profile(database, session.accountID).name,
            .tokenDigest = session.tokenDigest};
    } catch (const WebServiceRefusal &) {
        // No session, an expired one or one of a deleted account: the visitor is simply not signed in.
        return std::nullopt;
    }
}

std::string cookie(const QString &token)
{
    return std::string(WebServiceRequest::sessionCookieName) + '=' + token.toStdString() + "; Path=/; Max-Age="
        + std::to_string(static_cast<qint64>(WebAccounts::sessionLifetime)) + "; HttpOnly; SameSite=Lax";
}

bool isFromOwnPage(const WebServiceRequest &request)
{
    // Browsers that say where a request came from say it here; the pages' referrer policy makes their Origin "null".
    if (const std::optional<QString> site = request.header("Sec-Fetch-Site"))
        return *site == u"same-origin"_s || *site == u"none"_s;
    const std::optional<QString> origin = request.header("Origin");
    if (!origin || *origin == u"null"_s)
        return true;
    const std::optional<QString> host = request.header("Host");
    return host && *origin == u"http://"_s + *host;
}

bool isReturnPath(QStringView path)
{
    // The empty alternative stands for the home page "/". "/mission" and "/join/abc1" match, while
    // "//host" and "/join/a/b" do not. A new page that visitors should return to has to be added
    // here.
    static const QRegularExpression pages(u"^/(|mission|join/[A-Za-z0-9]{1,64}|challenge/[A-Za-z0-9]{1,64})$"_s);
    return pages.match(path.toString()).hasMatch();
}

QString signInAddress(QStringView returnPath)
{
    // Encoding keeps the path a single query value: "/join/abc" becomes
    // "/sign-in?next=%2Fjoin%2Fabc".
    return QLatin1StringView(WebsiteSignInPage::path) + u"?next="_s
        + QString::fromLatin1(QUrl::toPercentEncoding(returnPath.toString()));
}

QString stateMarkup(const std::optional<WebsiteVisitor> &visitor, QStringView returnPath)
{
    if (!visitor) {
        return u"<p class=\"session-state\" id=\"session-state\">Not signed in \u00b7 <a id=\"sign-in\" href=\"%1\">"
               u"Sign in</a></p>"_s.arg(WebPage::escaped(signInAddress(returnPath)));
    }
    // All three values go into one arg call, which replaces the places in a single pass, so a
    // visitor named "%3" is shown as typed.
    return u"<form class=\"session-state\" id=\"session-state\" method=\"post\" action=\"%1\">Signed in as "
           u"<strong id=\"visitor-name\">%2</strong> \u00b7 <input type=\"hidden\" name=\"next\" value=\"%3\">"
           u"<button type=\"submit\" class=\"link-button\" id=\"sign-out\">Sign out</button></form>"_s.arg(
               QLatin1StringView(WebsiteSignInPage::signOutPath), WebPage::escaped(visitor->name),
               WebPage::escaped(returnPath));
}

} // namespace quorvane::WebsiteSessions
