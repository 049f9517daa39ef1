/*
 * Serves the website's sign-in form and its sign-out. A GET shows the form, or sends a visitor
 * with a live session straight on. A POST is checked for where it came from, then for its fields,
 * then against the rate limit, and only then signs in and starts a session in one transaction.
 * Sign-in and sign-out both finish with a 303 to a path that returnPathOf has checked, along with
 * the cookie that starts or clears the session. The limiter is a member of the page, so all
 * visitors share it.
 */
#include "website-sign-in-page.h"

#include "account/web-accounts.h"
#include "account/website-sessions.h"
#include "web-api/web-page.h"
#include "web-api/web-service-logging.h"

#include "foundation/logging.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// What the form is drawn with. A refused submission is shown again from these values, so they hold
// the text as typed, and an empty error draws no message.
struct SiteSignInForm {
    QString returnPath {};
    QString name {};
    QString email {};
    QString error {};
};

// A missing path or one that isReturnPath rejects becomes the home page: "/elsewhere" turns into
// "/", while "/mission" is kept. The hidden field, the Cancel link and the redirects all use this
// result, not the raw request value.
QString returnPathOf(const std::optional<QString> &requested)
{
    return requested && WebsiteSessions::isReturnPath(*requested) ? *requested : u"/"_s;
}

WebServiceAnswer siteSignInForm(int status, const SiteSignInForm &form)
{
    // Name and address come straight from the request and land inside attributes, so they are
    // escaped. The maxlength values repeat the limits in WebAccounts and have to change with them;
    // the checks in submit are the ones that decide.
    QString markup
        = u"<h1 id=\"title\">Sign in to Quorvane</h1><p>Use the name and e-mail address of your Quorvane "
          u"account. A new address makes a new account.</p>"
          u"<form method=\"post\" action=\"%1\" class=\"sign-in-form\" aria-labelledby=\"title\">"
          u"<input type=\"hidden\" name=\"next\" value=\"%2\">"
          u"<label for=\"name\">Display name</label>"
          u"<input id=\"name\" name=\"name\" type=\"text\" autocomplete=\"name\" maxlength=\"64\" required autofocus "
          u"value=\"%3\">"
          u"<label for=\"email\">E-mail address</label>"
          u"<input id=\"email\" name=\"email\" type=\"email\" autocomplete=\"email\" maxlength=\"254\" "
          u"required value=\"%4\">"_s.arg(QLatin1StringView(WebsiteSignInPage::path), WebPage::escaped(form.returnPath),
              WebPage::escaped(form.name), WebPage::escaped(form.email));
    // The message is filled in before it is appended, so a "%1" typed into the name is not taken
    // for a place to fill.
    if (!form.error.isEmpty())
        markup += u"<p class=\"message error\" role=\"alert\" id=\"form-error\">%1</p>"_s.arg(
            WebPage::escaped(form.error));
    markup += u"<div class=\"actions\"><button type=\"submit\" class=\"button primary\" id=\"continue\">Continue"
              u"</button><a class=\"button\" id=\"cancel\" href=\"%1\">Cancel</a></div></form>"_s.arg(
                  WebPage::escaped(form.returnPath));
    return WebServiceAnswer::html(status, WebPage::document(u"Sign in \u00b7 Quorvane", markup));
}

} // namespace

WebsiteSignInPage::WebsiteSignInPage(WebServiceContext &context)
    : m_context(context)
{
}

void WebsiteSignInPage::install(WebServiceRoutes &routes)
{
    // The handlers hold a pointer to this page, so it must outlive the routes.
    routes.get(path, [this](const WebServiceRequest &request) { return show(request); });
    routes.post(path, [this](const WebServiceRequest &request) { return submit(request); });
    // Sign-out has no GET route, so merely following a link to it ends no session.
    routes.post(signOutPath, [this](const WebServiceRequest &request) { return signOut(request); });
}

WebServiceAnswer WebsiteSignInPage::show(const WebServiceRequest &request)
{
    const QString returnPath = returnPathOf(request.queryItem("next"));
    const bool isSignedIn = m_context.database.transaction([&](WebServiceDatabase &database) {
        return WebsiteSessions::visitor(database, request, m_context.clock.now()).has_value();
    });
    // Signed in already: nothing to ask.
    if (isSignedIn)
        return WebServiceAnswer::seeOther(returnPath.toStdString());
    return siteSignInForm(200, {.returnPath = returnPath});
}

WebServiceAnswer WebsiteSignInPage::submit(const WebServiceRequest &request)
{
    const QMap<QString, QString> fields = request.formFields();
    // A field missing from the form reads as an empty string, which the checks below then refuse
    // like one left blank.
    SiteSignInForm form {.returnPath = returnPathOf(fields.value(u"next"_s)),
        .name = fields.value(u"name"_s),
        .email = fields.value(u"email"_s)};
    // Comes before the limiter, so refused posts from elsewhere don't use up the sign-ins of real
    // visitors.
    if (!WebsiteSessions::isFromOwnPage(request))
        return WebPage::notice(403, u"Sign-in refused", u"This sign-in didn\u2019t come from Quorvane\u2019s page",
            u"Nothing was changed. Open the page you wanted and sign in there."_s);
    // The trimmed values go to the account, while the form keeps the typed ones for showing again.
    const std::optional<QString> name = WebAccounts::validName(form.name);
    const std::optional<QString> email = WebAccounts::validEmail(form.email);
    if (!name) {
        form.error = u"Enter a display name of up to 64 characters."_s;
        return siteSignInForm(400, form);
    }
    if (!email) {
        form.error = u"Enter an e-mail address such as name@example.com."_s;
        return siteSignInForm(400, form);
    }
    const Date now = m_context.clock.now();
    // Forms with a mistyped field have already returned, so only submissions ready to sign in are
    // put to the limiter.
    if (!m_signIns.admit(now)) {
        form.error = u"Too many sign-ins in a short time. Try again in a minute."_s;
        return siteSignInForm(429, form);
    }
    // Account and session are written in the same transaction, and the session's lifetime counts
    // from the same instant the limiter was given. Without a provider, nothing is added to the
    // account's linked ones.
    const QString token = m_context.database.transaction([&](WebServiceDatabase &database) {
        const auto [accountID, isNew] = WebAccounts::signIn(database, *name, *email, std::nullopt, now);
        return WebAccounts::startSession(database, accountID, std::nullopt, now);
    });
    logInfo(lcWebService(), "website_signed_in");
    WebServiceAnswer answer = WebServiceAnswer::seeOther(form.returnPath.toStdString());
    // Uses the website's own Lax cookie, since the Strict one from WebAccounts would be held back
    // when a link on another site opens an invite.
    answer.addHeader("Set-Cookie", WebsiteSessions::cookie(token));
    return answer;
}

WebServiceAnswer WebsiteSignInPage::signOut(const WebServiceRequest &request)
{
    const QString returnPath = returnPathOf(request.formFields().value(u"next"_s));
    if (!WebsiteSessions::isFromOwnPage(request))
        return WebPage::notice(403, u"Sign-out refused", u"This sign-out didn\u2019t come from Quorvane\u2019s page",
            u"Nothing was changed."_s);
    // The session is looked up first because its row is deleted by digest. Without a live session
    // nothing is deleted, yet the cookie is still cleared and the visitor sent on, so signing out
    // twice ends the same way.
    m_context.database.transaction([&](WebServiceDatabase &database) {
        if (const auto visitor = WebsiteSessions::visitor(database, request, m_context.clock.now()))
            WebAccounts::endSession(database, visitor->tokenDigest);
    });
    WebServiceAnswer answer = WebServiceAnswer::seeOther(returnPath.toStdString());
    answer.addHeader("Set-Cookie", WebAccounts::clearedSessionCookie());
    return answer;
}

} // namespace quorvane
