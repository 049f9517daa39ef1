#include "web-service-test-support.h"

#include "challenges/quorvane-accept-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "challenges/quorvane-pending-control-challenge-data.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Preset = QuorvaneControlChallengePresetV1;

// Compares bytes and decodes no HTML, so a caller that expects escaped text has to spell out
// entities such as &lt; itself.
bool contains(const std::string &body, const std::string &part)
{
    return body.find(part) != std::string::npos;
}

/// A browser on the website's pages: it keeps the session cookie the site sets and sends it back, and names the
/// site's origin on the forms it posts, as a browser does. Redirects are followed by the test, so it sees each one.
class SiteBrowser {
public:
    explicit SiteBrowser(quint16 port)
        : m_client("127.0.0.1", port)
        , m_origin("http://127.0.0.1:" + std::to_string(port))
    {
        // A server that stops answering for ten seconds yields a failed result, which the tests'
        // ASSERT_TRUE reports, instead of a test that hangs.
        m_client.set_read_timeout(10);
    }

    // The headers are built before the request goes out, so it carries the cookie left by earlier
    // answers; keep() then takes in whatever this answer sets.
    httplib::Result get(const std::string &path) { return keep(m_client.Get(path, headers())); }
    // An empty origin stands for the site's own, which is what a form on its pages would send.
    // Passing another one imitates a form posted from a different site.
    httplib::Result post(const std::string &path, const httplib::Params &fields, const std::string &origin = {})
    {
        httplib::Headers sent = headers();
        sent.emplace("Origin", origin.empty() ? m_origin : origin);
        return keep(m_client.Post(path, sent, fields));
    }
    /// Signs in through the sign-in page that `page` links to, coming back to `page`.
    void signIn(const std::string &page, const std::string &name, const std::string &email)
    {
        // The page goes into the query as it stands, so it must be a plain path without characters
        // such as & or # that would cut the value short.
        const httplib::Result form = get("/sign-in?next=" + page);
        // A failed ASSERT here leaves only this method, not the test that called it. The test runs
        // on signed out, and its later checks may fail as a consequence.
        ASSERT_TRUE(form);
        ASSERT_EQ(form->status, 200);
        const httplib::Result done = post("/sign-in", {{"next", page}, {"name", name}, {"email", email}});
        ASSERT_TRUE(done);
        ASSERT_EQ(done->status, 303);
        EXPECT_EQ(done->get_header_value("Location"), page);
        // With Lax, a browser sends the cookie when someone follows a link to the site from
        // elsewhere, but not with a form another site posts.
        EXPECT_NE(done->get_header_value("Set-Cookie").find("SameSite=Lax"), std::string::npos);
        // post() has already passed the answer through keep(), so the cookie is in place by now.
        ASSERT_FALSE(m_cookie.empty());
    }
    [[nodiscard]] const std::string &cookie() const { return m_cookie; }

private:
    // While signed out, no Cookie header is sent at all, rather than one with an empty value.
    httplib::Headers headers() const
    {
        return m_cookie.empty() ? httplib::Headers {} : httplib::Headers {{"Cookie", m_cookie}};
    }
    // Updates the stored cookie from an answer and hands the answer on. A failed request has no
    // headers to read, so the result is tested first; an answer without Set-Cookie leaves the
    // cookie as it was. Attributes after the first semicolon are dropped: "s=abc; Path=/" is kept
    // as "s=abc". "s=; Max-Age=0" is cut to "s=", whose trailing equals sign means the site
    // cleared the value, so the browser counts as signed out.
    httplib::Result keep(httplib::Result result)
    {
        if (result && result->has_header("Set-Cookie")) {
            const std::string value = result->get_header_value("Set-Cookie");
            const std::string pair = value.substr(0, value.find(';'));
            m_cookie = pair.back() == '=' ? std::string() : pair;
        }
        return result;
    }

    httplib::Client m_client;
    std::string m_origin;
    // The name=value pair as it is sent back, or empty while signed out.
    std::string m_cookie;
};

// Asks the service anew on each call, so the result is a snapshot: a test has to call again to see
// what an accept on the site changed. The fixed week key keeps the request the same whatever day
// the tests run.
QuorvaneSocialDashboard siteDashboardOf(const AppInstallation &app)
{
    return awaitTask(app.service.loadSocialDashboard<QuorvaneSocialDashboardData>(
        QuorvaneSocialDashboardRequest {.currentWeekKey = u"2025-01-27"_s}, {}));
}

// Decodes the same JSON on each call, so a second call gives an equal value to compare with a
// preset that has been through the service. The name holds markup to show whether pages escape it.
Preset sitePreset()
{
    return decodeValue<Preset>(
        Json::parse(R"({"version":1,"sourcePlatform":"macos","name":"Evenings <off>","duration":"fromNowOn",
        "schedule":{"days":[2,3,4,5,6],"timeWindow":{"startMinutes":1080,"endMinutes":1320}},
        "targets":{"kind":"macos","domains":["video.example","news.example","social.example","forum.example"]},
        "openingRule":{"kind":"blockedUnlessUnlocked"},"overrideMethod":"beforeScrollWait10Minutes",
        "overrideSettings":{"kind":"timedSession","waitMinutes":10}})"),
        QuorvaneAccountAPIClient::decoder().dateCoding());
}

class WebsitePages : public WebServiceFixture {
protected:
    // Counts rows in the database itself, so a page that merely claims success or refusal can't
    // satisfy the check. The count comes back as text, hence the comparisons with "0" and "1".
    [[nodiscard]] std::string connections() const
    {
        return runSQL(m_web.databasePath(), "SELECT count(*) FROM connections");
    }
};

TEST_F(WebsitePages, anInviteIsAcceptedOnceAfterSigningInAndTheInvitersCheckFindsTheirPartner)
{
    // A name with markup is shown as text wherever it appears.
    const AppInstallation inviter = signedIn("<b>Pat</b> & Co", "pat@example.com");
    // The slug alone is enough to build the path; the next check ties it to the full link the app
    // hands out.
    const std::string page = "/join/" + siteDashboardOf(inviter).socialLink.slug.toStdString();
    EXPECT_EQ(siteDashboardOf(inviter).socialLink.url.toStdString(), m_web.origin().toStdString() + page);

    SiteBrowser browser(m_web.port());
    const httplib::Result invited = browser.get(page);
    ASSERT_TRUE(invited);
    EXPECT_EQ(invited->status, 200);
    EXPECT_TRUE(contains(invited->get_header_value("Content-Type"), "text/html"));
    EXPECT_TRUE(contains(invited->body, "&lt;b&gt;Pat&lt;/b&gt; &amp; Co invited you to connect on Quorvane"));
    // The escaped heading above could pass while the raw name still appeared elsewhere in the
    // page, so its absence is checked separately.
    EXPECT_FALSE(contains(invited->body, "<b>Pat"));
    EXPECT_TRUE(contains(invited->body, "id=\"partner-offer\""));
    // The return path is percent-encoded inside the link, with each slash written as %2F.
    EXPECT_TRUE(contains(invited->body, "href=\"/sign-in?next=%2Fjoin%2F"));
    EXPECT_FALSE(contains(invited->body, "<script"));
    // Accepting while signed out leads to the sign-in and changes nothing.
    const httplib::Result early = browser.post(page, {});
    ASSERT_TRUE(early);
    EXPECT_EQ(early->status, 303);
    EXPECT_TRUE(contains(early->get_header_value("Location"), "/sign-in?next="));
    EXPECT_EQ(connections(), "0");

    browser.signIn(page, "Kiri", "kiri@example.com");
    const httplib::Result offered = browser.get(page);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(contains(offered->body, "id=\"accept\""));
    EXPECT_TRUE(contains(offered->body, "Signed in as <strong id=\"visitor-name\">Kiri</strong>"));

    // The accept sends the browser back to the page, which now says so; sending it again changes nothing.
    for (int round = 0; round < 2; ++round) {
        // Round 0 makes the connection and round 1 repeats the same post. Both must give the same
        // redirect and page, and the count must stay at 1.
        SCOPED_TRACE(round);
        const httplib::Result accepted = browser.post(page, {});
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->status, 303);
        EXPECT_EQ(accepted->get_header_value("Location"), page);
        const httplib::Result shown = browser.get(page);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(contains(shown->body, "You\u2019re connected with &lt;b&gt;Pat&lt;/b&gt; &amp; Co"));
        EXPECT_TRUE(contains(shown->body, "id=\"partner\""));
        EXPECT_FALSE(contains(shown->body, "id=\"accept\""));
        EXPECT_EQ(connections(), "1");
    }

    // What the inviter's "Ready, they're in" reloads: the connection, and the person who accepted as partner.
    const QuorvaneSocialDashboard after = siteDashboardOf(inviter);
    // Stops the test on an empty list, where front() would be undefined.
    ASSERT_EQ(after.connections.size(), 1);
    EXPECT_EQ(after.connections.front().profile.name, u"Kiri"_s);
    ASSERT_TRUE(after.accountabilityPartner);
    EXPECT_EQ(after.accountabilityPartner->name, u"Kiri"_s);

    // The inviter on their own link, and a visitor signed out again.
    SiteBrowser own(m_web.port());
    // The name typed here differs from the inviter's, so it is the email address that ties this
    // browser to the inviter's account.
    own.signIn(page, "Pat", "pat@example.com");
    const httplib::Result ownPage = own.get(page);
    ASSERT_TRUE(ownPage);
    EXPECT_TRUE(contains(ownPage->body, "id=\"own-link\""));
    const httplib::Result ownAccept = own.post(page, {});
    ASSERT_TRUE(ownAccept);
    // Accepting one's own invite gets the usual redirect, yet the count stays at the one
    // connection made before.
    EXPECT_EQ(ownAccept->status, 303);
    EXPECT_EQ(connections(), "1");
    const httplib::Result signedOut = browser.post("/sign-out", {{"next", page}});
    ASSERT_TRUE(signedOut);
    EXPECT_EQ(signedOut->status, 303);
    // The sign-out answer clears the cookie through keep(), so the next request goes out without
    // one and the page offers the sign-in again.
    EXPECT_TRUE(browser.cookie().empty());
    EXPECT_TRUE(contains(browser.get(page)->body, "id=\"sign-in-to-accept\""));
}

TEST_F(WebsitePages, aChallengeIsAcceptedOnTheSiteAndOpensInTheAppThroughItsLink)
{
    const AppInstallation challenger = signedIn("Robin Hale", "robin@example.com");
    const QuorvaneControlChallengePreviewOf<Preset> created = awaitTask(
        challenger.service.createControlChallenge<QuorvaneControlChallengeDataOf<Preset>>(sitePreset(), {}));
    const std::string page = "/challenge/" + created.link.slug.toStdString();
    EXPECT_EQ(created.link.url.toStdString(), m_web.origin().toStdString() + page);

    SiteBrowser browser(m_web.port());
    const httplib::Result shown = browser.get(page);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    EXPECT_TRUE(contains(shown->body, "Robin Hale challenges you to take on \u201cEvenings &lt;off&gt;\u201d"));
    // Every site, the days and hours, and how it is unlocked.
    EXPECT_TRUE(
        contains(shown->body, "<dt>Sites</dt><dd>video.example, news.example, social.example, forum.example</dd>"));
    // Days 2 to 6 of the preset read as Monday to Friday, and its minutes count from midnight:
    // 1080 / 60 = 18:00 and 1320 / 60 = 22:00.
    EXPECT_TRUE(contains(shown->body, "<dt>When</dt><dd>Mon, Tue, Wed, Thu, Fri, 18:00 to 22:00</dd>"));
    EXPECT_TRUE(contains(shown->body, "<dt>Unlock</dt><dd>After a long wait</dd>"));
    EXPECT_TRUE(contains(shown->body, "id=\"sign-in-to-accept\""));
    // The link that opens the app is not on the page before the accept; it is looked for again
    // afterwards.
    EXPECT_FALSE(contains(shown->body, "quorvane://"));

    browser.signIn(page, "Kiri", "kiri@example.com");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const httplib::Result accepted = browser.post(page, {});
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->status, 303);
        EXPECT_EQ(accepted->get_header_value("Location"), page);
        // Accepting a challenge also connects the two people, and the second round must not add
        // another connection.
        EXPECT_EQ(connections(), "1");
    }
    const httplib::Result ready = browser.get(page);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(contains(ready->body, "You\u2019re connected with Robin Hale."));
    EXPECT_TRUE(contains(
        ready->body, "id=\"open-in-quorvane\" href=\"quorvane://challenge/" + created.link.slug.toStdString() + "\""));

    // The visitor's app, signed in with the same address, finds the challenge waiting, once.
    const AppInstallation visitorsApp = signedIn("Kiri", "kiri@example.com");
    const auto claimed = awaitTask(
        visitorsApp.service.claimPendingControlChallenge<QuorvanePendingControlChallengeDataOf<Preset>>({}));
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->link.slug, created.link.slug);
    // Compares the whole preset, so a field lost or altered between creating and claiming fails
    // here even if the page never shows it.
    EXPECT_EQ(claimed->preset, sitePreset());
    // The first claim used up the pending challenge, so a second one finds nothing.
    EXPECT_EQ(
        awaitTask(visitorsApp.service.claimPendingControlChallenge<QuorvanePendingControlChallengeDataOf<Preset>>({})),
        std::nullopt);
    // Robin sees their own challenge as theirs.
    SiteBrowser own(m_web.port());
    own.signIn(page, "Robin Hale", "robin@example.com");
    EXPECT_TRUE(contains(own.get(page)->body, "id=\"own-challenge\""));
}

TEST_F(WebsitePages, badAddressesAndForeignFormsGetClearPagesAndChangeNothing)
{
    const AppInstallation inviter = signedIn("Pat", "pat@example.com");
    const std::string invite = "/join/" + siteDashboardOf(inviter).socialLink.slug.toStdString();
    SiteBrowser browser(m_web.port());
    // Signing in first matters: a signed-out accept is answered with a redirect to the sign-in,
    // which would hide the 404 and 403 answers expected below.
    browser.signIn("/", "Kiri", "kiri@example.com");
    const std::string longSlug(10000, 'A');
    // The lambdas capture by reference and run only in the loop below, so the browser, the invite
    // path and the long slug must outlive the table. They share one browser, and with it one
    // session.
    const struct {
        const char *name;
        std::function<httplib::Result()> request;
        int status;
        // Several of these texts stop just before an apostrophe, so they match however the page
        // writes that character.
        const char *heading;
    } cases[] = {
        {"an unknown invite", [&] { return browser.get("/join/ABCDEFGHJKLM"); }, 404, "This invite link doesn"},
        {"an unknown challenge", [&] { return browser.get("/challenge/ABCDEFGHJKLM"); }, 404,
            "This challenge link doesn"},
        {"an invite of 10,000 characters", [&] { return browser.get("/join/" + longSlug); }, 414,
            "This address is too long"},
        {"a challenge of 10,000 characters", [&] { return browser.post("/challenge/" + longSlug, {}); }, 414,
            "This address is too long"},
        {"markup for a code", [&] { return browser.get("/join/%3Cscript%3Ealert(1)"); }, 404, "This invite link doesn"},
        {"an accept of an unknown invite", [&] { return browser.post("/join/ABCDEFGHJKLM", {}); }, 404,
            "This invite link doesn"},
        {"an accept posted by another site", [&] { return browser.post(invite, {}, "http://evil.example"); }, 403,
            "This accept didn"},
        {"a sign-in posted by another site",
            [&] {
                return browser.post(
                    "/sign-in", {{"next", "/"}, {"name", "X"}, {"email", "x@example.com"}}, "http://evil.example");
            },
            403, "This sign-in didn"},
        {"a page that does not exist", [&] { return browser.get("/nowhere"); }, 404, "There\u2019s no page here"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const httplib::Result answer = c.request();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_TRUE(contains(answer->get_header_value("Content-Type"), "text/html"));
        // Prints the page on a mismatch, since the expected text alone wouldn't show what came
        // back.
        EXPECT_TRUE(contains(answer->body, c.heading)) << answer->body;
        EXPECT_FALSE(contains(answer->body, "<script"));
        // Checked after each case, so the trace names the request that made a connection.
        EXPECT_EQ(connections(), "0");
    }
    // The refused sign-in must also leave no account behind, which the 403 by itself wouldn't
    // show.
    EXPECT_EQ(runSQL(m_web.databasePath(), "SELECT count(*) FROM accounts WHERE email = 'x@example.com'"), "0");

    // A sign-in never sends the browser off the site.
    SiteBrowser fresh(m_web.port());
    // The first value starts with two slashes, which a browser reads as another host; the second
    // is a full address elsewhere; the third climbs out with dot segments. The last is on the
    // site, but is still not accepted as a place to return to. All four end at the home page.
    for (const char *next : {"//evil.example/", "https://evil.example/", "/join/../../etc", "/static/site.css"}) {
        SCOPED_TRACE(next);
        const httplib::Result done
            = fresh.post("/sign-in", {{"next", next}, {"name", "Ana"}, {"email", "ana@example.com"}});
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, 303);
        EXPECT_EQ(done->get_header_value("Location"), "/");
    }
    // The sign-ins above succeeded despite their return paths, and four with the same address made
    // a single account.
    EXPECT_EQ(runSQL(m_web.databasePath(), "SELECT count(*) FROM accounts WHERE email = 'ana@example.com'"), "1");
}

TEST_F(WebsitePages, homeAndMissionLinkEachOtherAndSayWhoIsSignedIn)
{
    SiteBrowser browser(m_web.port());
    for (const char *path : {"/", "/mission"}) {
        SCOPED_TRACE(path);
        const httplib::Result page = browser.get(path);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        // Both links are expected on both pages, so each page also links to itself.
        EXPECT_TRUE(contains(page->body, "href=\"/mission\""));
        EXPECT_TRUE(contains(page->body, "href=\"/\""));
        EXPECT_TRUE(contains(page->body, "Not signed in"));
        // DENY tells browsers not to show the page inside a frame on any site.
        EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
    }
    EXPECT_TRUE(contains(browser.get("/")->body, "<code>bash scripts/run.sh</code>"));
    browser.signIn("/mission", "Ana <i>", "ana@example.com");
    // From here on this name hides the signedIn() helper that the other tests call, so the helper
    // can't be used further down in this test.
    const httplib::Result signedIn = browser.get("/mission");
    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(contains(signedIn->body, "Signed in as <strong id=\"visitor-name\">Ana &lt;i&gt;</strong>"));
    EXPECT_TRUE(contains(signedIn->body, "id=\"sign-out\""));
}

} // namespace
} // namespace quorvane::testing
