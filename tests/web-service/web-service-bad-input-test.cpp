/*
 * Sends the service wrong, repeated, late or too frequent requests and checks that it refuses them
 * in the JSON error shape the client can decode. The central step is a helper that copies the
 * database as text, sends one raw request, checks status, headers and error code, then compares
 * the database with the copy. Around it, tests use the ordinary client to bring the service into a
 * state worth refusing, such as a redeemed sign-in or an exhausted limit. Every test starts with
 * one signed-in account, and limits and expiries are crossed by advancing the test clock.
 */
#include "web-service-test-support.h"

#include "account/account-endpoints.h"
#include "account/web-accounts.h"
#include "social/partner-codes.h"

#include "social/api/quorvane-partner-code-data.h"
#include "social/api/quorvane-social-accept-result.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"
#include "social/api/quorvane-social-partner-data.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

/// Everything the service's database holds, as text, for telling whether a request changed anything. Failed
/// partner code checks are left out: counting them is the point of keeping them.
std::string databaseContents(const QString &path)
{
    sqlite3 *connection = nullptr;
    // A second, read-only connection sees what the service has committed and cannot change it
    // while looking.
    sqlite3_open_v2(path.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    std::string contents;
    // The lambda captures nothing so that it converts to the C function pointer sqlite3_exec
    // takes; the string to append to travels through the void pointer instead. A nonzero return
    // would stop the query after that row.
    const auto collect = [](void *target, int columns, char **values, char **) {
        auto *text = static_cast<std::string *>(target);
        // SQL NULL arrives as a null pointer, from which a std::string must not be built. A row
        // holding 7 and NULL becomes "7|NULL|" and a line break.
        for (int index = 0; index < columns; ++index)
            *text += std::string(values[index] ? values[index] : "NULL") + '|';
        *text += '\n';
        return 0;
    };
    // The order of the names matters: the expiry test recognises empty tables by searching for the
    // headings of sessions, desktop_sign_ins and streaks directly after one another. A table not
    // listed here can change without any test in this file noticing it through the comparison.
    for (const char *table : {"accounts", "account_providers", "sessions", "desktop_sign_ins", "streaks",
             "xp_projections", "push_devices", "acquisitions", "connections", "partner_codes", "challenges"}) {
        // The heading is written even for a table without rows, so an empty table shows as two
        // headings in a row.
        contents += std::string("# ") + table + '\n';
        // Sorting by the first two columns keeps the text comparable between two calls, as SQL
        // promises no row order otherwise. A table added to the list therefore needs at least two
        // columns.
        sqlite3_exec(connection, (std::string("SELECT * FROM ") + table + " ORDER BY 1, 2").c_str(), collect, &contents,
            nullptr);
    }
    sqlite3_close(connection);
    return contents;
}

// Which session cookie a request carries: the signed-in account's, none at all, a plain token that
// belongs to no session, or text that is no token.
enum class Session { Live, None, Unknown, Malformed };

// One request together with the refusal it must get. Path and body own their text because some
// cases assemble them at run time, while the other texts are literals that outlive the case.
struct BadRequest {
    const char *name;
    const char *method;
    std::string path;
    std::string body;
    const char *contentType;
    Session session;
    int status;
    // The error code expected inside the JSON body, next to the HTTP status above.
    const char *code;
};

class WebServiceBadInput : public WebServiceFixture {
protected:
    void SetUp() override
    {
        // This sign-in spends one start and one redemption of the per-minute limits, which the
        // limit test has to subtract.
        m_kiri = std::make_unique<AppInstallation>(signedIn("Kiri", "kiri@example.com"));
        m_cookie = cookieOf(*m_kiri);
    }

    /// Sends the request raw; checks the status and the error envelope, and that nothing changed.
    void expectRefused(const BadRequest &request)
    {
        // The name appears in each failure message below, which is the only way to tell the cases
        // of a table apart.
        SCOPED_TRACE(request.name);
        // The copy is taken right before the request, so whatever a test set up earlier is part of
        // it and only this request's effect can differ.
        const std::string before = databaseContents(m_web.databasePath());
        httplib::Headers headers;
        switch (request.session) {
        case Session::Live:
            headers.emplace("Cookie", m_cookie);
            break;
        case Session::Unknown:
            headers.emplace("Cookie", "quorvane_session=" + std::string(43, 'A'));
            break;
        case Session::Malformed:
            // Quote and comment signs would alter an SQL statement if they were pasted into its
            // text. The service has to treat them as just another cookie without a session.
            headers.emplace("Cookie", "quorvane_session=' OR 1=1 --");
            break;
        case Session::None:
            break;
        }
        httplib::Client client = http();
        const std::string method = request.method;
        // A GET goes out without body and content type, so those two members have no effect in GET
        // cases. A method other than GET, POST and PUT is sent as DELETE.
        const httplib::Result result = method == "GET" ? client.Get(request.path, headers)
            : method == "POST" ? client.Post(request.path, headers, request.body, request.contentType)
            : method == "PUT"  ? client.Put(request.path, headers, request.body, request.contentType)
                               : client.Delete(request.path, headers, request.body, request.contentType);
        // Without a response there is nothing to dereference. The assertion leaves only this
        // helper, so a loop over cases carries on with the next one.
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, request.status) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
        // Decoding with the client's own decoder ties the check to what the app can read, not just
        // to valid JSON.
        const auto error = QuorvaneAccountAPIClient::decoder().decode<QuorvaneAPIErrorResponse>(
            QByteArray::fromStdString(result->body));
        EXPECT_FALSE(error.ok);
        EXPECT_EQ(error.error.code(), QString::fromLatin1(request.code));
        // A message has to be there, but its wording is left open so that it can change freely.
        EXPECT_FALSE(error.error.message().isEmpty());
        // The whole text is compared, so an added, removed or altered row in a listed table fails
        // the case, even if the answer itself was right.
        EXPECT_EQ(databaseContents(m_web.databasePath()), before);
    }

    std::unique_ptr<AppInstallation> m_kiri;
    std::string m_cookie;
};

constexpr const char *json = "application/json";

TEST_F(WebServiceBadInput, malformedOrWrongInputIsRefusedInTheErrorShapeAndChangesNothing)
{
    // A body with nothing wrong in it, used by the three session cases, so that their 401 can only
    // come from the cookie. The broken streak bodies below differ from it in one member each, such
    // as -3 for the current streak or 30 February for the day.
    const std::string streak = R"({"platform":"desktop","currentStreak":3,"bestStreak":4,)"
                               R"("lastFinalizedDayKey":"2025-01-29","streakPhase":"building",)"
                               R"("activePactCount":1,"clientUpdatedAt":"2025-01-30T10:00:00Z"})";
    // The status tells how far a request got: 400 for input of the wrong form, 401 without a valid
    // session, 404 for something that is not there, 413 and 415 for a body refused by size or
    // type, and 422 for readable input that cannot be accepted. The two padded bodies belong
    // together: 70 * 1024 = 71680 filler characters are too large, while 60 * 1024 = 61440 are
    // still read and then refused for their content. Changing the size limit can turn one answer
    // into the other.
    const BadRequest cases[] = {
        {"malformed JSON", "PUT", "/api/v1/account/streak", "{\"platform\":", json, Session::Live, 400,
            "invalid_request"},
        {"not JSON at all", "POST", "/api/v1/account/desktop-auth/start", "provider=google", json, Session::None, 400,
            "invalid_request"},
        {"sent as text", "POST", "/api/v1/account/desktop-auth/start", R"({"provider":"google","operation":"signIn"})",
            "text/plain", Session::None, 415, "unsupported_media_type"},
        {"a number for a text", "POST", "/api/v1/account/desktop-auth/start", R"({"provider":1,"operation":"signIn"})",
            json, Session::None, 400, "invalid_request"},
        {"an unknown provider", "POST", "/api/v1/account/desktop-auth/start",
            R"({"provider":"github","operation":"signIn"})", json, Session::None, 400, "invalid_request"},
        {"linking without a session", "POST", "/api/v1/account/desktop-auth/start",
            R"({"provider":"apple","operation":"link"})", json, Session::None, 401, "unauthenticated"},
        {"a text for a count", "PUT", "/api/v1/account/streak",
            R"({"platform":"desktop","currentStreak":"3","bestStreak":4,"lastFinalizedDayKey":"2025-01-29",)"
            R"("streakPhase":"building","activePactCount":1,"clientUpdatedAt":"2025-01-30T10:00:00Z"})",
            json, Session::Live, 400, "invalid_request"},
        {"a negative count", "PUT", "/api/v1/account/streak",
            R"({"platform":"desktop","currentStreak":-3,"bestStreak":4,"lastFinalizedDayKey":"2025-01-29",)"
            R"("streakPhase":"building","activePactCount":1,"clientUpdatedAt":"2025-01-30T10:00:00Z"})",
            json, Session::Live, 400, "invalid_request"},
        {"a day that does not exist", "PUT", "/api/v1/account/streak",
            R"({"platform":"desktop","currentStreak":3,"bestStreak":4,"lastFinalizedDayKey":"2025-02-30",)"
            R"("streakPhase":"building","activePactCount":1,"clientUpdatedAt":"2025-01-30T10:00:00Z"})",
            json, Session::Live, 400, "invalid_request"},
        {"a date that is no date", "PUT", "/api/v1/account/streak",
            R"({"platform":"desktop","currentStreak":3,"bestStreak":4,"lastFinalizedDayKey":"2025-01-29",)"
            R"("streakPhase":"building","activePactCount":1,"clientUpdatedAt":"yesterday"})",
            json, Session::Live, 400, "invalid_request"},
        {"no session", "PUT", "/api/v1/account/streak", streak, json, Session::None, 401, "unauthenticated"},
        {"an unknown session", "PUT", "/api/v1/account/streak", streak, json, Session::Unknown, 401, "unauthenticated"},
        {"a malformed session", "PUT", "/api/v1/account/streak", streak, json, Session::Malformed, 401,
            "unauthenticated"},
        {"a missing member", "PUT", "/api/v1/account/xp",
            R"({"platform":"desktop","currentWeekKey":"2025-01-27","currentWeekXP":1,"lastFinalizedDayKey":null,)"
            R"("recentDailyXP":[],"clientUpdatedAt":"2025-01-30T10:00:00Z"})",
            json, Session::Live, 400, "invalid_request"},
        {"an oversized body", "PUT", "/api/v1/account/xp",
            R"({"platform":"desktop","padding":")" + std::string(70 * 1024, 'x') + "\"}", json, Session::Live, 413,
            "request_too_large"},
        {"an empty device token", "PUT", "/api/v1/account/push-notification-device",
            R"({"platform":"desktop","environment":"production","token":""})", json, Session::Live, 400,
            "invalid_request"},
        {"an unknown environment", "PUT", "/api/v1/account/push-notification-device",
            R"({"platform":"desktop","environment":"sandbox","token":"t"})", json, Session::Live, 400,
            "invalid_request"},
        {"an identity token nobody can verify", "POST", "/api/v1/account/sign-in/social",
            R"({"provider":"apple","idToken":{"token":"eyJ.forged.token"},"platform":"macos"})", json, Session::None,
            422, "identity_token_unverifiable"},
        {"a dashboard for a tablet", "GET", "/api/v1/social/dashboard?platform=tablet&currentWeekKey=2025-01-27", "",
            json, Session::Live, 400, "invalid_request"},
        {"a dashboard without a week", "GET", "/api/v1/social/dashboard?platform=desktop", "", json, Session::Live, 400,
            "invalid_request"},
        {"a dashboard with an unknown item", "GET",
            "/api/v1/social/dashboard?platform=desktop&currentWeekKey=2025-01-27&debug=1", "", json, Session::Live, 400,
            "invalid_request"},
        {"a dashboard of another pagination", "GET",
            "/api/v1/social/dashboard?platform=desktop&currentWeekKey=2025-01-27&leaderboardPagination=v0", "", json,
            Session::Live, 400, "invalid_request"},
        {"a cursor that is not one", "GET", "/api/v1/social/leaderboard/page?cursor=AAAA", "", json, Session::Live, 400,
            "invalid_request"},
        {"a repeated cursor", "GET", "/api/v1/social/leaderboard/page?cursor=a&cursor=b", "", json, Session::Live, 400,
            "invalid_request"},
        {"a partner who is no connection", "PUT", "/api/v1/social/accountability-partner",
            R"({"partnerUserId":"someone-else"})", json, Session::Live, 422, "partner_not_connected"},
        {"a number for a partner", "PUT", "/api/v1/social/accountability-partner", R"({"partnerUserId":7})", json,
            Session::Live, 400, "invalid_request"},
        {"a code of five digits", "POST", "/api/v1/social/partner-code/validate", R"({"code":"12345"})", json,
            Session::Live, 400, "invalid_request"},
        {"a code of letters", "POST", "/api/v1/social/partner-code/validate", R"({"code":"abcdef"})", json,
            Session::Live, 400, "invalid_request"},
        {"an unknown invite", "POST", "/api/v1/social/links/ZZZZZZZZZZZZ/accept", "{}", json, Session::Live, 404,
            "not_found"},
        {"hiding someone else's connection", "POST", "/api/v1/social/connections/not-mine/hide", "{}", json,
            Session::Live, 404, "not_found"},
        {"a preset of another version", "POST", "/api/v1/control-challenges", R"({"preset":{"version":2,"name":"A"}})",
            json, Session::Live, 400, "invalid_request"},
        {"a preset that is no object", "POST", "/api/v1/control-challenges", R"({"preset":"Evenings"})", json,
            Session::Live, 400, "invalid_request"},
        // Read by the service's own rules they would pass; the app could not open them.
        {"a preset with only a version and a name", "POST", "/api/v1/control-challenges",
            R"({"preset":{"version":1,"name":"Looks fine"}})", json, Session::Live, 422, "invalid_challenge_preset"},
        {"a preset padded with a key the app does not know", "POST", "/api/v1/control-challenges",
            R"({"preset":{"version":1,"sourcePlatform":"macos","name":"Evenings","duration":"fromNowOn",)"
            R"("schedule":{"days":[2]},"targets":{"kind":"macos","domains":["video.example"]},)"
            R"("openingRule":{"kind":"blockedUnlessUnlocked"},"overrideMethod":"partnerCode",)"
            R"("overrideSettings":{"kind":"partnerCode"},"padding":")"
                + std::string(60 * 1024, 'p') + "\"}}",
            json, Session::Live, 422, "invalid_challenge_preset"},
        {"a preset whose days repeat", "POST", "/api/v1/control-challenges",
            R"({"preset":{"version":1,"sourcePlatform":"macos","name":"Evenings","duration":"fromNowOn",)"
            R"("schedule":{"days":[2,2]},"targets":{"kind":"macos","domains":["video.example"]},)"
            R"("openingRule":{"kind":"blockedUnlessUnlocked"},"overrideMethod":"partnerCode",)"
            R"("overrideSettings":{"kind":"partnerCode"}}})",
            json, Session::Live, 422, "invalid_challenge_preset"},
        {"an unknown challenge", "GET", "/api/v1/control-challenges/ZZZZZZZZZZZZ/preview", "", json, Session::None, 404,
            "not_found"},
        {"deleting without a session", "DELETE", "/api/v1/account", "{}", json, Session::Unknown, 401,
            "unauthenticated"},
        {"an endpoint that does not exist", "GET", "/api/v1/account/password", "", json, Session::Live, 404,
            "not_found"},
        {"an unknown sign-in", "POST", "/api/v1/account/desktop-auth/redeem",
            R"({"state":")" + std::string(43, 'B') + "\"}", json, Session::None, 400, "invalid_state"},
    };
    // All cases share one service and one account. That works because each is checked to leave the
    // database alone, but the clock stands still here, so redemption cases added to the table
    // count towards the same minute's limit.
    for (const BadRequest &request : cases)
        expectRefused(request);
}

TEST_F(WebServiceBadInput, replayedAndExpiredSignInsAreRefused)
{
    const AppInstallation app = installation();
    const QuorvaneDesktopAuthStartData start = awaitTask(app.service.startDesktopAuth(
        QuorvaneAccountProvider::Apple, QuorvaneDesktopAuthOperation::SignIn, std::nullopt, {}));
    // The same bytes are sent before the sign-in is finished and again after it was redeemed, so
    // only the state of the sign-in decides the answer.
    const std::string redeem = R"({"state":")" + start.state.toStdString() + "\"}";
    // Not finished in the browser yet.
    expectRefused({"an unfinished sign-in", "POST", "/api/v1/account/desktop-auth/redeem", redeem, json, Session::None,
        400, "invalid_state"});
    // An empty result means the page did not complete the sign-in, hence the opposite expectations
    // for Ana's first and Eve's second attempt.
    ASSERT_FALSE(m_web.completeSignIn(start.authorizationURL, "Ana", "ana@example.com").empty());
    // The page cannot be completed twice.
    EXPECT_TRUE(m_web.completeSignIn(start.authorizationURL, "Eve", "eve@example.com").empty());
    (void)awaitTask(app.service.redeemDesktopAuth(start.state, std::nullopt, {}));
    // A state can be redeemed once: the client call just above succeeded, or it would have thrown
    // and ended the test.
    expectRefused({"a replayed sign-in", "POST", "/api/v1/account/desktop-auth/redeem", redeem, json, Session::None,
        400, "invalid_state"});

    const QuorvaneDesktopAuthStartData late = awaitTask(app.service.startDesktopAuth(
        QuorvaneAccountProvider::Apple, QuorvaneDesktopAuthOperation::SignIn, std::nullopt, {}));
    // This one is finished in the browser but never redeemed, so the refusal below comes from its
    // age alone and differs from the unfinished case above.
    ASSERT_FALSE(m_web.completeSignIn(late.authorizationURL, "Ana", "ana@example.com").empty());
    // One second past the 600 that a sign-in lasts from its start; completing it in the browser
    // does not prolong it.
    m_web.clock().advance(601.0);
    expectRefused({"an expired sign-in", "POST", "/api/v1/account/desktop-auth/redeem",
        R"({"state":")" + late.state.toStdString() + "\"}", json, Session::None, 400, "invalid_state"});
}

TEST_F(WebServiceBadInput, partnerCodeGuessesAreLimited)
{
    const AppInstallation partner = signedIn("Pat", "pat@example.com");
    // The order is fixed by the service: Kiri accepts Pat's link, which makes them connected, and
    // only a connection can be chosen as partner. The account named as inviter in the answer is
    // Pat's.
    const QString slug = awaitTask(partner.service.loadSocialDashboard<QuorvaneSocialDashboardData>(
                                       QuorvaneSocialDashboardRequest {.currentWeekKey = u"2025-01-27"_s}, {}))
                             .socialLink.slug;
    const auto accepted = awaitTask(m_kiri->service.acceptSocialLink<QuorvaneSocialAcceptResult>(slug, {}));
    (void)awaitTask(m_kiri->service.setAccountabilityPartner<QuorvaneSocialPartnerData>(accepted.inviter.id, {}));
    const QuorvanePartnerCode code = awaitTask(partner.service.loadPartnerCode<QuorvanePartnerCodeData>({}));
    // Six digits, so the guess passes the format check that turns away "12345" with a 400, and
    // certain to differ from the real code: "000000" unless that happens to be the code, then
    // "111111".
    const QString wrong = code.code == u"000000"_s ? u"111111"_s : u"000000"_s;

    // Five wrong guesses are still answered as wrong. The sixth attempt is turned away for its
    // number, before its correctness matters.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        const auto refused = awaitFailure<QuorvaneAPIError>(m_kiri->service.validatePartnerCode(wrong, {}));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->reason(), u"partner_code_invalid_or_expired"_s);
    }
    // Even the right code waits now, and stays unused.
    const auto limited = awaitFailure<QuorvaneAPIError>(m_kiri->service.validatePartnerCode(code.code, {}));
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->code(), u"rate_limited"_s);
    // Moving by exactly the window is enough to lift the limit.
    m_web.clock().advance(PartnerCodes::failureWindow);
    // Asking for the code again keeps the test independent of whether it is still the same one
    // after the wait.
    const QuorvanePartnerCode renewed = awaitTask(partner.service.loadPartnerCode<QuorvanePartnerCodeData>({}));
    // There is no expectation here because a refusal would be thrown by awaitTask and fail the
    // test.
    awaitTask(m_kiri->service.validatePartnerCode(renewed.code, {}));
}

TEST_F(WebServiceBadInput, signInStartsAndRedemptionsAreLimitedPerMinute)
{
    const std::string start = R"({"provider":"google","operation":"signIn"})";
    const std::string redeem = R"({"state":")" + std::string(43, 'B') + "\"}";
    const struct {
        const char *name;
        const char *path;
        // A reference to one of the two strings above, which live until the test ends.
        const std::string &body;
        int allowed;
        // The answer while the limit still has room. Redemptions use an unknown state and get 400
        // each time, which shows that failed attempts are counted as well.
        int status;
    } cases[] = {
        // The fixture signed in once already.
        {"starts", "/api/v1/account/desktop-auth/start", start, AccountEndpoints::signInStartsPerMinute - 1, 200},
        {"redemptions", "/api/v1/account/desktop-auth/redeem", redeem, AccountEndpoints::redemptionsPerMinute - 1, 400},
    };
    // With a limit of L, the fixture has used one request and the loop sends L - 1 more, so the
    // last request of each round is number L + 1. The clock does not move, which keeps them all in
    // one minute. Using up the starts leaves the redemptions their full number, so the two are
    // counted apart.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Client client = http();
        for (int attempt = 0; attempt < c.allowed; ++attempt) {
            const httplib::Result result = client.Post(c.path, c.body, json);
            ASSERT_TRUE(result);
            ASSERT_EQ(result->status, c.status) << result->body;
        }
        // The starts accepted in the loop have already stored their sign-ins, but the helper takes
        // its copy only now, so they do not disturb the comparison.
        expectRefused({"one too many", "POST", c.path, c.body, json, Session::None, 429, "rate_limited"});
    }
    // Sixty seconds after the last request, a start is accepted again.
    m_web.clock().advance(60.0);
    const httplib::Result later = http().Post("/api/v1/account/desktop-auth/start", start, json);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->status, 200);
}

TEST_F(WebServiceBadInput, expiredSessionsAndSignInsAreRemovedWithoutANewSignIn)
{
    const AppInstallation pending = installation();
    (void)awaitTask(pending.service.startDesktopAuth(
        QuorvaneAccountProvider::Apple, QuorvaneDesktopAuthOperation::SignIn, std::nullopt, {}));
    const std::string before = databaseContents(m_web.databasePath());
    // Two headings in a row would mean an empty table, so not finding them proves that there are
    // rows. Without this check the test could pass with nothing to remove.
    EXPECT_EQ(before.find("# sessions\n# desktop_sign_ins\n"), std::string::npos) << "a session is kept";
    EXPECT_EQ(before.find("# desktop_sign_ins\n# streaks\n"), std::string::npos) << "a sign-in is pending";
    // One second beyond the session lifetime; the pending sign-in, which lasts 600 seconds, has to
    // be over by then too.
    m_web.clock().advance(WebAccounts::sessionLifetime + 1.0);
    // The removal is called directly and no request comes before it, so the rows cannot have gone
    // as a side effect of someone signing in.
    m_web.service().removeExpired();
    const std::string after = databaseContents(m_web.databasePath());
    // Three headings directly after one another show that both tables are empty; on failure the
    // whole text is printed to show what stayed.
    EXPECT_NE(after.find("# sessions\n# desktop_sign_ins\n# streaks\n"), std::string::npos) << after;
}

TEST_F(WebServiceBadInput, onlyItsOwnHostReachesTheService)
{
    httplib::Client client = http();
    // The connection goes to the right address and the cookie is valid; only the Host header names
    // someone else. This is what a browser sends when a foreign host name is made to resolve to
    // the service's address, and 421 says that the request was misdirected.
    const httplib::Result rebound
        = client.Get("/api/v1/account/me", {{"Host", "attacker.example"}, {"Cookie", m_cookie}});
    ASSERT_TRUE(rebound);
    EXPECT_EQ(rebound->status, 421);
}

} // namespace
} // namespace quorvane::testing
