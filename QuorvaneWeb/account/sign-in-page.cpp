/*
 * Serves the browser half of a sign-in. show draws the form for a pending sign-in; submit checks
 * the fields and, in one transaction, cancels the sign-in or records the account it ends on;
 * endWith then redirects to showEnding, which tells the user how it went and hands control back to
 * the app. The state token ties these requests together, travelling in the address and a hidden
 * field. Between requests the page relies on the database row and on m_unshownEndings, a
 * mutex-guarded map that lets an ending call the app once.
 */
#include "sign-in-page.h"

#include "account/desktop-sign-ins.h"
#include "account/web-accounts.h"
#include "web-api/web-page.h"
#include "web-api/web-secure-random.h"
#include "web-api/web-service-logging.h"

#include "foundation/logging.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// What the form was filled with, and what was wrong with it.
struct FormState {
    QString name {};
    QString email {};
    QString error {};
};

// Anything but Apple reads as Google, and formMarkup's link to the other provider also assumes
// there are two; a third provider needs both changed.
QString providerName(QuorvaneAccountProvider provider)
{
    return provider == QuorvaneAccountProvider::Apple ? u"Apple"_s : u"Google"_s;
}

QString heading(const DesktopSignIn &signIn)
{
    if (signIn.operation == QuorvaneDesktopAuthOperation::Link)
        return u"Link a sign-in to your Quorvane account"_s;
    return u"Sign in to Quorvane"_s;
}

QString formMarkup(
    const QString &state, const DesktopSignIn &signIn, QuorvaneAccountProvider provider, const FormState &form)
{
    QString markup = u"<h1 id=\"title\">%1</h1><p>Continue with %2 on this computer.</p>"_s.arg(
        WebPage::escaped(heading(signIn)), providerName(provider));
    // All values go in through one arg call, so a name typed as "%5" stays as it is instead of
    // being replaced by the e-mail address. The length and required attributes only guide the
    // browser; submit validates the fields again.
    markup += u"<form method=\"post\" action=\"%1\" class=\"sign-in-form\" aria-labelledby=\"title\">"
              "<input type=\"hidden\" name=\"state\" value=\"%2\">"
              "<input type=\"hidden\" name=\"provider\" value=\"%3\">"
              "<label for=\"name\">Display name</label>"
              "<input id=\"name\" name=\"name\" type=\"text\" autocomplete=\"name\" maxlength=\"64\" required "
              "value=\"%4\">"
              "<label for=\"email\">E-mail address</label>"
              "<input id=\"email\" name=\"email\" type=\"email\" autocomplete=\"email\" maxlength=\"254\" required "
              "value=\"%5\">"_s.arg(QLatin1StringView(SignInPage::path), WebPage::escaped(state), rawValue(provider),
                  WebPage::escaped(form.name), WebPage::escaped(form.email));
    if (!form.error.isEmpty())
        markup += u"<p class=\"message error\" role=\"alert\" id=\"form-error\">%1</p>"_s.arg(
            WebPage::escaped(form.error));
    // Continue has to stay first: browsers use a form's first submit button when Enter is pressed.
    // formnovalidate lets Cancel through with the required fields empty.
    markup += u"<div class=\"actions\">"
              "<button type=\"submit\" class=\"button primary\" id=\"continue\" name=\"action\" value=\"continue\">"
              "Continue</button>"
              "<button type=\"submit\" class=\"button\" id=\"cancel\" name=\"action\" value=\"cancel\" formnovalidate>"
              "Cancel</button></div></form>"_s;
    const QuorvaneAccountProvider other
        = provider == QuorvaneAccountProvider::Apple ? QuorvaneAccountProvider::Google : QuorvaneAccountProvider::Apple;
    // The state stays the same, so switching provider goes on with the same sign-in; show reads
    // the new provider from the address.
    markup += u"<p class=\"aside\"><a href=\"%1?state=%2&amp;provider=%3\" id=\"continue-%3\">Continue with %4 "
              "instead</a></p>"_s.arg(
                  QLatin1StringView(SignInPage::path), WebPage::escaped(state), rawValue(other), providerName(other));
    return markup;
}

WebServiceAnswer page(int status, QStringView title, QStringView markup)
{
    return WebServiceAnswer::html(status, WebPage::document(title, markup));
}

// One answer covers unknown, expired, completed and cancelled sign-ins, since
// DesktopSignIns::pending returns nothing for each of them.
WebServiceAnswer expired()
{
    return page(410, u"Sign-in expired",
        u"<h1 id=\"title\">This sign-in has ended</h1><p>It expired, was finished or was cancelled. Start again "
        "from Quorvane.</p>");
}

/// The page the sign-in ends on: it says how it ended and that the tab may close, with a link that hands the result
/// to the app through its "quorvane://auth/account" callback. The first time it is shown it follows that link at once
/// (the desktop asks the user the first time).
WebServiceAnswer ending(const QString &state, bool isSignedIn, bool callsTheApp)
{
    // The state is percent-encoded for its place in the query. The markup then needs the whole
    // target escaped once more, while the Refresh header below takes it unescaped.
    const std::string target = std::string("quorvane://auth/account?result=") + (isSignedIn ? "success" : "auth_error")
        + "&state=" + QUrl::toPercentEncoding(state).toStdString();
    const QString escapedTarget = WebPage::escaped(QString::fromStdString(target));
    QString markup = isSignedIn ? u"<h1 id=\"title\">You\u2019re signed in</h1><p id=\"signed-in\">You are signed in "
                                  u"to Quorvane. You may close this tab.</p>"_s
                                : u"<h1 id=\"title\">Sign-in cancelled</h1><p id=\"cancelled\">Nothing was changed. "
                                  u"You may close this tab.</p>"_s;
    if (callsTheApp)
        markup += u"<meta http-equiv=\"refresh\" content=\"0;url=%1\">"_s.arg(escapedTarget);
    markup += u"<p class=\"aside\"><a id=\"return\" href=\"%1\">Return to Quorvane</a></p>"_s.arg(escapedTarget);
    WebServiceAnswer answer = page(200, isSignedIn ? u"Signed in"_s : u"Sign-in cancelled"_s, markup);
    if (callsTheApp)
        answer.addHeader("Refresh", "0;url=" + target);
    return answer;
}

} // namespace

SignInPage::SignInPage(WebServiceContext &context)
    : m_context(context)
{
}

void SignInPage::install(WebServiceRoutes &routes)
{
    // The handlers capture this, so the page must outlive the routes it is installed in.
    routes.get(path, [this](const WebServiceRequest &request) { return show(request); });
    routes.post(path, [this](const WebServiceRequest &request) { return submit(request); });
    routes.get(endingPath, [this](const WebServiceRequest &request) { return showEnding(request); });
}

WebServiceAnswer SignInPage::show(const WebServiceRequest &request)
{
    const QString state = request.queryItem("state").value_or(QString());
    const std::optional<QString> providerText = request.queryItem("provider");
    // A missing or unknown provider is no error here: the one recorded at the start is shown
    // instead.
    const std::optional<QuorvaneAccountProvider> provider
        = providerText ? fromRawValue<QuorvaneAccountProvider>(*providerText) : std::nullopt;
    const Date now = m_context.clock.now();
    const std::optional<DesktopSignIn> signIn = m_context.database.transaction(
        [&](WebServiceDatabase &database) { return DesktopSignIns::pending(database, state, now); });
    if (!signIn)
        return expired();
    // The provider was chosen in the app already: the page does not ask again.
    return page(200, heading(*signIn), formMarkup(state, *signIn, provider.value_or(signIn->provider), {}));
}

// The lambda decides and writes inside the transaction, and the answer is built from its Outcome
// afterwards. signIn and form.error are filled in inside and read outside.
WebServiceAnswer SignInPage::submit(const WebServiceRequest &request)
{
    const QMap<QString, QString> fields = request.formFields();
    const QString state = fields.value(u"state"_s);
    const std::optional<QuorvaneAccountProvider> provider
        = fromRawValue<QuorvaneAccountProvider>(fields.value(u"provider"_s));
    const bool isCancelled = fields.value(u"action"_s) == u"cancel"_s;
    FormState form {fields.value(u"name"_s), fields.value(u"email"_s), {}};
    const Date now = m_context.clock.now();

    enum class Outcome { Expired, Invalid, Cancelled, Completed };
    std::optional<DesktopSignIn> signIn;
    const Outcome outcome = m_context.database.transaction([&](WebServiceDatabase &database) {
        signIn = DesktopSignIns::pending(database, state, now);
        // Comes before the cancel test, so a form without a known provider ends as expired even
        // when cancelled. The later outcomes rely on both values being present, as the Invalid
        // page does when it dereferences them.
        if (!signIn || !provider)
            return Outcome::Expired;
        // Handled before the name and e-mail are validated, as a cancelled form may have them
        // empty.
        if (isCancelled) {
            DesktopSignIns::decline(database, *signIn);
            return Outcome::Cancelled;
        }
        const std::optional<QString> name = WebAccounts::validName(form.name);
        const std::optional<QString> email = WebAccounts::validEmail(form.email);
        // An Invalid outcome leaves the row pending, so the user can correct the form and send it
        // again until the sign-in expires. With both fields wrong, the name is reported first.
        if (!name) {
            form.error = u"Enter a display name of up to 64 characters."_s;
            return Outcome::Invalid;
        }
        if (!email) {
            form.error = u"Enter an e-mail address such as name@example.com."_s;
            return Outcome::Invalid;
        }
        if (signIn->operation == QuorvaneDesktopAuthOperation::Link) {
            const std::optional<QString> owner = WebAccounts::accountWithEmail(database, *email);
            // For requester A, an e-mail address no account has passes, and so does A's own; one
            // owned by B is refused. The address serves only this test: linkProvider is not given
            // it.
            if (!signIn->requesterID || (owner && owner != signIn->requesterID)) {
                form.error = u"That e-mail address belongs to another Quorvane account."_s;
                return Outcome::Invalid;
            }
            WebAccounts::linkProvider(database, *signIn->requesterID, *provider, now);
            DesktopSignIns::complete(database, *signIn, *signIn->requesterID, *provider, false);
            return Outcome::Completed;
        }
        const auto [accountID, isNew] = WebAccounts::signIn(database, *name, *email, *provider, now);
        DesktopSignIns::complete(database, *signIn, accountID, *provider, isNew);
        return Outcome::Completed;
    });

    switch (outcome) {
    case Outcome::Expired:
        return expired();
    case Outcome::Invalid:
        return page(400, heading(*signIn), formMarkup(state, *signIn, *provider, form));
    case Outcome::Cancelled:
        logInfo(lcWebService(), "desktop_sign_in_declined");
        return endWith(state, "auth_error");
    case Outcome::Completed:
        logInfo(lcWebService(), "desktop_sign_in_completed", {{"operation", rawValue(signIn->operation)}});
        return endWith(state, "success");
    }
    Q_UNREACHABLE();
}

WebServiceAnswer SignInPage::endWith(const QString &state, std::string_view result)
{
    const Date now = m_context.clock.now();
    {
        const std::lock_guard lock(m_endingsMutex);
        // Endings whose page was never opened are dropped here once outdated, which keeps the map
        // from growing without end.
        m_unshownEndings.removeIf([&](const auto &entry) { return entry.value() <= now; });
        // Recorded before the redirect is returned, so the request that follows it finds the
        // entry. The key is the digest, as in the database, so the map does not hold the plain
        // state.
        m_unshownEndings.insert(WebSecureRandom::digest(state), now.addingSeconds(DesktopSignIns::lifetime));
    }
    // Redirecting after the post means that reloading the ending page repeats a plain get and not
    // the form.
    return WebServiceAnswer::seeOther(std::string(endingPath) + "?state=" + QUrl::toPercentEncoding(state).toStdString()
        + "&result=" + std::string(result));
}

// Lookup and removal share one lock, so of two requests for the same state only one gets true. An
// unknown or outdated entry gives false, and the page then shows without calling the app.
bool SignInPage::takeUnshownEnding(const QString &state)
{
    const Date now = m_context.clock.now();
    const std::lock_guard lock(m_endingsMutex);
    const auto found = m_unshownEndings.constFind(WebSecureRandom::digest(state));
    if (found == m_unshownEndings.cend())
        return false;
    // Read before the erase, which invalidates found.
    const bool isCurrent = now < found.value();
    m_unshownEndings.erase(found);
    return isCurrent;
}

WebServiceAnswer SignInPage::showEnding(const WebServiceRequest &request)
{
    const QString state = request.queryItem("state").value_or(QString());
    const QString result = request.queryItem("result").value_or(QString());
    // The result comes from the address and only picks the wording; the database is not asked, and
    // redeem may already have removed the row by now.
    if (state.isEmpty() || (result != u"success"_s && result != u"auth_error"_s))
        return expired();
    const bool isSignedIn = result == u"success"_s;
    // Only the page the form led to calls the app; the same address shown again (a reload, a tab the browser
    // restored, a link followed later) just says how it ended.
    return ending(state, isSignedIn, takeUnshownEnding(state));
}

} // namespace quorvane
