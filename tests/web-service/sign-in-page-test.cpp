/*
 * Plays the browser's part of a desktop sign-in over plain HTTP, while the app's part goes through
 * the API client. Each test begins with a freshly started Google sign-in, and its state value ties
 * together the form, the ending page and the app's redemption. A form is fetched or posted, a
 * valid post answers with a redirect to the ending page, and that page hands the browser to the
 * app by a callback URL. Expiry is reached by moving the test clock, so no test waits.
 */
#include "web-service-test-support.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

class SignInPageTest : public WebServiceFixture {
protected:
    void SetUp() override
    {
        // Google is what the app chose, and the tests lean on it: the form must not offer Google
        // as an alternative, and submit() posts that provider.
        m_start = awaitTask(m_app.service.startDesktopAuth(
            QuorvaneAccountProvider::Google, QuorvaneDesktopAuthOperation::SignIn, std::nullopt, {}));
        // Path and state come out of the URL the service issued, so the tests open what a browser
        // would open.
        const QUrl page(m_start.authorizationURL);
        m_path = page.path().toStdString();
        m_state = QUrlQuery(page).queryItemValue(u"state"_s).toStdString();
    }

    // The redirect is not followed here, so a caller sees the 303 and its Location header and
    // fetches the ending page itself.
    httplib::Result submit(const std::string &name, const std::string &email, const std::string &action = "continue")
    {
        return http().Post(m_path,
            httplib::Params {
                {"state", m_state}, {"provider", "google"}, {"name", name}, {"email", email}, {"action", action}});
    }

    AppInstallation m_app = installation();
    QuorvaneDesktopAuthStartData m_start;
    std::string m_path;
    std::string m_state;
};

TEST_F(SignInPageTest, asksForNameAndAddressForTheProviderChosenInTheApp)
{
    EXPECT_TRUE(m_start.authorizationURL.startsWith(m_web.origin() + u"/auth/desktop?state="_s));
    EXPECT_EQ(m_start.state.size(), 43);
    // Exact equality works because the test clock stands still between the start and this check.
    EXPECT_EQ(m_start.expiresAt, m_web.clock().now().addingSeconds(600.0));

    httplib::Client client = http();
    // Google was chosen in the app: the form asks for it at once, and offers Apple only as the other way.
    const httplib::Result chosen = client.Get(m_path + "?state=" + m_state);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->status, 200);
    EXPECT_NE(chosen->body.find("name=\"provider\" value=\"google\""), std::string::npos);
    EXPECT_NE(chosen->body.find("id=\"continue-apple\""), std::string::npos);
    EXPECT_EQ(chosen->body.find("id=\"continue-google\""), std::string::npos);
    EXPECT_EQ(chosen->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_NE(chosen->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);

    // The provider in the query wins over the app's choice in both directions, and looking at the
    // form repeatedly does not use up the state.
    for (const char *provider : {"apple", "google"}) {
        SCOPED_TRACE(provider);
        const httplib::Result form = client.Get(m_path + "?state=" + m_state + "&provider=" + provider);
        ASSERT_TRUE(form);
        EXPECT_NE(form->body.find("name=\"email\""), std::string::npos);
        EXPECT_NE(form->body.find("name=\"provider\" value=\"" + std::string(provider) + "\""), std::string::npos);
    }
}

TEST_F(SignInPageTest, refusesABadFormWithoutEndingTheSignInAndShowsTheInputAsText)
{
    // The escaped name must appear in full, which shows that it was echoed as text and not merely
    // dropped.
    const httplib::Result refused = submit("<script>alert(1)</script>", "not an address");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(refused->body.find("<script>alert"), std::string::npos);
    EXPECT_NE(refused->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(refused->body.find("role=\"alert\""), std::string::npos);

    const httplib::Result noName = submit("   ", "ana@example.com");
    ASSERT_TRUE(noName);
    EXPECT_EQ(noName->status, 400);

    // The same state has been refused twice by now, so this success shows that a bad form leaves
    // the sign-in pending.
    const httplib::Result accepted = submit("Ana", "ana@example.com");
    ASSERT_TRUE(accepted);
    // The form's answer sends the tab on to a page of its own, so a reload or a restored tab never posts it again.
    const std::string ending = "/auth/desktop/done?state=" + m_state + "&result=success";
    EXPECT_EQ(accepted->status, 303);
    EXPECT_EQ(accepted->get_header_value("Location"), ending);

    // That page says so and sends the browser on to the app, the first time only.
    const std::string callback = "quorvane://auth/account?result=success&state=" + m_state;
    httplib::Client client = http();
    const httplib::Result shown = client.Get(ending);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    EXPECT_EQ(shown->get_header_value("Refresh"), "0;url=" + callback);
    EXPECT_NE(shown->body.find("http-equiv=\"refresh\""), std::string::npos);
    EXPECT_NE(shown->body.find("You may close this tab."), std::string::npos);
    // Inside the HTML attribute the ampersand is written as an entity, whereas the Refresh header
    // above carries it bare.
    EXPECT_NE(shown->body.find("href=\"quorvane://auth/account?result=success&amp;state=" + m_state + "\""),
        std::string::npos);
    const httplib::Result shownAgain = client.Get(ending);
    ASSERT_TRUE(shownAgain);
    EXPECT_EQ(shownAgain->status, 200);
    EXPECT_FALSE(shownAgain->has_header("Refresh"));
    EXPECT_EQ(shownAgain->body.find("http-equiv=\"refresh\""), std::string::npos);
    EXPECT_NE(shownAgain->body.find("You may close this tab."), std::string::npos);
    EXPECT_NE(shownAgain->body.find("id=\"return\""), std::string::npos);
}

TEST_F(SignInPageTest, cancellingSendsTheAppAnErrorAndEndsTheSignIn)
{
    // Cancelling needs no valid fields: the empty name and address do not lead to the 400 that a
    // blank name gets with "continue".
    const httplib::Result cancelled = submit("", "", "cancel");
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->status, 303);
    const httplib::Result shown = http().Get(cancelled->get_header_value("Location"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    EXPECT_EQ(shown->get_header_value("Refresh"), "0;url=quorvane://auth/account?result=auth_error&state=" + m_state);
    EXPECT_NE(shown->body.find("Sign-in cancelled"), std::string::npos);

    httplib::Client client = http();
    // Both requests are sent before the first check, the page first and then the form, and either
    // must find the sign-in gone.
    for (const httplib::Result &after : {client.Get(m_path + "?state=" + m_state), submit("Ana", "ana@example.com")}) {
        ASSERT_TRUE(after);
        EXPECT_EQ(after->status, 410);
    }
    const auto redeemed
        = awaitFailure<QuorvaneAPIError>(m_app.service.redeemDesktopAuth(m_start.state, std::nullopt, {}));
    ASSERT_TRUE(redeemed);
    EXPECT_EQ(redeemed->code(), u"invalid_state"_s);
}

TEST_F(SignInPageTest, anUnknownOrExpiredStateShowsThatTheSignInEnded)
{
    httplib::Client client = http();
    const httplib::Result unknown = client.Get(m_path + "?state=" + std::string(43, 'Q'));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 410);
    // Moving exactly 600 seconds lands on the expiry instant itself, which already counts as
    // expired.
    m_web.clock().advance(600.0);
    const httplib::Result expired = client.Get(m_path + "?state=" + m_state);
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->status, 410);
    // An ending page with no state or a result the app does not know is no ending.
    const std::vector<std::string> notEndings {
        "?result=success", "?state=" + m_state + "&result=granted", "?state=" + m_state};
    for (const std::string &query : notEndings) {
        SCOPED_TRACE(query);
        const httplib::Result ending = client.Get("/auth/desktop/done" + query);
        ASSERT_TRUE(ending);
        EXPECT_EQ(ending->status, 410);
    }
}

} // namespace
} // namespace quorvane::testing
