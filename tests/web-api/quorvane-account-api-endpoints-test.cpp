// Every endpoint of the web API, called once against the fake server.

#include "web-api-test-support.h"

#include "web-api/models/quorvane-desktop-auth-start-data.h"
#include "web-api/session/quorvane-desktop-auth-redeem-data.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Build = std::function<QCoro::Task<QuorvaneAccountAPIRequest>(
    const QuorvaneAccountAPIClient &, const QuorvaneAccountSessionSnapshot &)>;
using CheckAnswer = std::function<void(const QuorvaneOwnedAccountResponse &)>;

// One row of the table: who is signed in, how the request is built, what the server must have
// received, and how to check the answer. The loop at the end of the test reads these fields, so a
// new endpoint needs only a new row.
struct EndpointCase {
    const char *name;
    // The account the loop signs in before it calls build.
    std::string accountID;
    // Runs inside the loop, not while the table is being built, so it can read values that an
    // earlier row has stored.
    Build build;
    // Handed to send unchanged. Only the acquisition, streak and XP rows set it, and their make
    // call names the same account.
    std::optional<QString> expectedAccountID;
    std::string method;
    std::string path;
    // The raw query text, still percent-encoded and without the question mark. It is compared
    // exactly, so the order of the items counts.
    std::string query;
    /// None for a request without a body.
    std::optional<std::string> body;
    // Called only when the answer carries no error, so it may decode the data straight away.
    CheckAnswer checkAnswer;
};

// Dereferences the parse result without a check, so pass only valid ISO 8601 text. Fractions of a
// second are accepted, as in 12:10:00.250Z.
Date apiDate(const char *text)
{
    return *parseIso8601(QString::fromLatin1(text));
}

// A token with a nonce, which must then show up in the JSON. The other rows build tokens without
// one and expect no nonce key.
QuorvaneAccountIDToken appleToken()
{
    QuorvaneAccountIDToken token;
    token.token = u"apple-identity-token"_s;
    token.nonce = u"nonce-1"_s;
    return token;
}

// Decodes into plain Json for answers of which a test reads only a few keys. A missing key makes
// at() throw, which fails the test.
Json dataOf(const QuorvaneOwnedAccountResponse &response)
{
    return QuorvaneAccountAPIClient::decodeData<Json>(response.data);
}

class WebApiEndpoints : public WebApiClientFixture { };

// The rows run in table order against one server whose state carries over. Redeeming needs the
// state stored by the desktop start row, and the pending claim needs the challenge prepared here.
// Keep such rows in order when adding or moving one.
TEST_F(WebApiEndpoints, everyEndpointSendsItsRequestAndDecodesItsAnswer)
{
    // This account exists to be deleted by the deletion row. That leaves account-1 usable for the
    // rows that follow it.
    FakeWebApiAccount second;
    second.id = "account-2";
    second.name = "Ora";
    second.email = "ora@example.com";
    m_server.addAccount(second);
    // The slash in the slug is deliberate: the client has to send it as %2F, otherwise a/b would
    // become two path segments. The name Evenings is what the claim row looks for later.
    m_server.addChallenge("a/b", Json {{"version", 1}, {"name", "Evenings"}});
    m_server.setPendingChallenge("a/b");

    // Shared between two rows: the check of the start row writes the string and the build of the
    // redeem row reads it. The lambda there copies the pointer while the string is still empty, so
    // it must be dereferenced only when called.
    const auto desktopAuthState = std::make_shared<QString>();
    // Used by sign-out, registration and removal. It has to agree with deviceJson below, which is
    // its expected encoding.
    const auto device = QuorvaneRegisterPushNotificationDeviceRequest {
        QuorvaneAccountAPIPlatform::Desktop, QuorvanePushNotificationEnvironment::Production, u"a1b2c3"_s};
    // Bodies are compared as text, so key order and the absence of spaces matter here and in the
    // rows below.
    const std::string deviceJson = R"({"platform":"desktop","environment":"production","token":"a1b2c3"})";
    const auto meDataOf = [](const QuorvaneOwnedAccountResponse &response) {
        return QuorvaneAccountAPIClient::decodeData<QuorvaneAccountMeData>(response.data);
    };
    // For answers with nothing to inspect. The loop itself already reports an error answer as a
    // failure.
    const auto noError = [](const QuorvaneOwnedAccountResponse &) {};

    // The checks capture by reference and use the fixture's server, so they are valid only while
    // this test runs. In each row the values follow the field order of EndpointCase.
    const EndpointCase cases[] = {
        {"social sign-in", "account-1",
            [](const auto &client, const auto &session) {
                return client.makeSocialSignInRequest(
                    {QuorvaneAccountProvider::Apple, appleToken(), QuorvanePlatform::Macos}, session, {});
            },
            {}, "POST", "/api/v1/account/sign-in/social", "",
            R"({"provider":"apple","idToken":{"token":"apple-identity-token","nonce":"nonce-1"},"platform":"macos"})",
            [&](const QuorvaneOwnedAccountResponse &response) {
                const QuorvaneAccountMeData data = meDataOf(response);
                EXPECT_EQ(data.user.id, u"account-1"_s);
                EXPECT_EQ(data.user.name, u"Kiri Tamsen"_s);
                EXPECT_EQ(data.createdAt, apiDate("2026-01-05T09:30:00Z"));
                EXPECT_EQ(data.sessionProvider, QuorvaneAccountProvider::Apple);
                // The sign-in's new session cookie replaced the old one in the store.
                ASSERT_TRUE(response.session.cookieHeader);
                // The ASSERT above protects this dereference. It leaves only this lambda when it
                // fails, so the loop still goes on to the next row.
                EXPECT_TRUE(m_server.isSessionLive(response.session.cookieHeader->toStdString()));
                EXPECT_EQ(m_store->snapshot(), response.session);
            }},
        {"social link", "account-1",
            [](const auto &client, const auto &session) {
                // The token has no nonce, and the expected body has no nonce key either: the unset
                // value is left out rather than written as null.
                return client.makeSocialLinkRequest(
                    {QuorvaneAccountProvider::Google, {u"google-token"_s}}, session, {});
            },
            {}, "POST", "/api/v1/account/link/social", "",
            R"({"provider":"google","idToken":{"token":"google-token"}})",
            [&](const QuorvaneOwnedAccountResponse &response) {
                // The list comparison is ordered, so Apple has to come before the newly linked
                // Google.
                EXPECT_EQ(meDataOf(response).linkedProviders,
                    (QList {QuorvaneAccountProvider::Apple, QuorvaneAccountProvider::Google}));
            }},
        {"desktop sign-in start", "account-1",
            [](const auto &client, const auto &session) {
                return client.makeDesktopAuthStartRequest(
                    {QuorvaneAccountProvider::Google, QuorvaneDesktopAuthOperation::SignIn}, session, {});
            },
            {}, "POST", "/api/v1/account/desktop-auth/start", "", R"({"provider":"google","operation":"signIn"})",
            [&](const QuorvaneOwnedAccountResponse &response) {
                const auto data = QuorvaneAccountAPIClient::decodeData<QuorvaneDesktopAuthStartData>(response.data);
                EXPECT_TRUE(data.state.startsWith(u"state-"_s));
                EXPECT_TRUE(data.authorizationURL.startsWith(QString::fromStdString(m_server.origin())));
                // The quarter of a second checks that fractions survive decoding of the answer's
                // dates.
                EXPECT_EQ(data.expiresAt, apiDate("2026-07-19T12:10:00.250Z"));
                *desktopAuthState = data.state;
            }},
        {"desktop sign-in redeem", "account-1",
            [desktopAuthState](const auto &client, const auto &session) {
                // Reads the state at call time, after the start row has stored it. Run without
                // that row, this would send an empty state.
                return client.makeDesktopAuthRedeemRequest({*desktopAuthState}, session, {});
            },
            {}, "POST", "/api/v1/account/desktop-auth/redeem", "", std::nullopt /* holds the state, checked below */,
            [&](const QuorvaneOwnedAccountResponse &response) {
                const auto data = QuorvaneAccountAPIClient::decodeData<QuorvaneDesktopAuthRedeemData>(response.data);
                EXPECT_EQ(data.account.user.id, u"account-1"_s);
                // The new session arrives inside the answer's data here, so the checks read
                // data.session and not response.session.
                EXPECT_EQ(data.session.accountID, u"account-1"_s);
                ASSERT_TRUE(data.session.cookieHeader);
                EXPECT_TRUE(m_server.isSessionLive(data.session.cookieHeader->toStdString()));
                // Stands in for the body comparison that the loop skips, because the state is
                // known only at run time. The last request is the one from this row, since the
                // loop has just asserted that exactly one was added.
                EXPECT_EQ(m_server.requests().back().json(), (Json {{"state", desktopAuthState->toStdString()}}));
            }},
        {"sign-out", "account-1",
            [device](const auto &client, const auto &) { return client.makeSignOutRequest({device}, {}); }, {}, "POST",
            "/api/v1/account/sign-out", "", R"({"pushNotificationDevice":)" + deviceJson + "}",
            [&](const QuorvaneOwnedAccountResponse &response) {
                // Signing out drops the cookie but keeps the account ID in the session.
                EXPECT_EQ(response.session.cookieHeader, std::nullopt);
                EXPECT_EQ(response.session.accountID, u"account-1"_s);
            }},
        {"acquisition report", "account-1",
            [](const auto &client, const auto &) {
                return client.makeAcquisitionRequest(
                    {QuorvanePlatform::Macos, apiDate("2026-03-01T08:00:00Z"), false}, u"account-1"_s, {});
            },
            u"account-1"_s, "POST", "/api/v1/account/acquisition", "",
            R"({"platform":"macos","firstObservedLaunchAt":"2026-03-01T08:00:00Z","analyticsEnabled":false})",
            [&](const QuorvaneOwnedAccountResponse &response) {
                EXPECT_TRUE(QuorvaneAccountAPIClient::decodeData<AcquisitionAcknowledgement>(response.data).recorded);
            }},
        {"account deletion", "account-2",
            [](const auto &client, const auto &session) {
                // The Apple authorization is optional in the request; when given, it is nested
                // under appleAuthorization.
                return client.makeDeleteAccountRequest({QuorvaneAccountIDToken {u"reauthorized"_s}}, session, {});
            },
            {}, "DELETE", "/api/v1/account", "", R"({"appleAuthorization":{"token":"reauthorized"}})",
            [&](const QuorvaneOwnedAccountResponse &response) {
                // Checks the effect on the server as well as the answer: the account must be gone
                // there and the cookie gone from the session.
                EXPECT_TRUE(m_server.isAccountDeleted("account-2"));
                EXPECT_EQ(response.session.cookieHeader, std::nullopt);
            }},
        {"account", "account-1", [](const auto &client, const auto &) { return client.makeAccountMeRequest({}); }, {},
            "GET", "/api/v1/account/me", "", std::nullopt,
            [&](const QuorvaneOwnedAccountResponse &response) {
                const QuorvaneAccountMeData data = meDataOf(response);
                EXPECT_EQ(data.user.email, u"kiri@example.com"_s);
                EXPECT_TRUE(data.user.emailVerified);
                EXPECT_FALSE(data.isNewUser);
            }},
        {"streak publication", "account-1",
            [](const auto &client, const auto &session) {
                // The values are positional: current streak 12, best streak 30, last finalized
                // day, phase, 3 active pacts, time of update. Swapping the two streak numbers
                // would still compile, and the body comparison would catch it.
                return client.makePublishStreakRequest(
                    {QuorvaneAccountAPIPlatform::Desktop, 12, 30, u"2026-07-18"_s, QuorvaneStreakPhase::Protected, 3,
                        apiDate("2026-07-19T12:00:00Z")},
                    u"account-1"_s, session, {});
            },
            u"account-1"_s, "PUT", "/api/v1/account/streak", "",
            R"({"platform":"desktop","currentStreak":12,"bestStreak":30,"lastFinalizedDayKey":"2026-07-18",)"
            R"("streakPhase":"protected","activePactCount":3,"clientUpdatedAt":"2026-07-19T12:00:00Z"})",
            noError},
        {"XP publication", "account-1",
            [](const auto &client, const auto &) {
                // The platform and lastFinalizedDayKey are left at their defaults. The expected
                // body shows desktop for the first and an explicit null for the second, unlike the
                // nonce, which is omitted when unset.
                QuorvanePublishXPProjectionRequest body;
                body.currentWeekKey = u"2026-07-13"_s;
                body.currentWeekXP = 160;
                body.allTimeXP = 4200;
                // Both days lie in the week that starts on 2026-07-13, and 80 + 80 gives the 160
                // of currentWeekXP.
                body.recentDailyXP = {{u"2026-07-18"_s, 80}, {u"2026-07-19"_s, 80}};
                body.clientUpdatedAt = apiDate("2026-07-19T12:00:00Z");
                // Gives std::nullopt where the streak row gives its session. The loop still
                // expects the signed-in session's cookie on the request.
                return client.makePublishXPProjectionRequest(body, u"account-1"_s, std::nullopt, {});
            },
            u"account-1"_s, "PUT", "/api/v1/account/xp", "",
            R"({"platform":"desktop","currentWeekKey":"2026-07-13","currentWeekXP":160,"allTimeXP":4200,)"
            R"("lastFinalizedDayKey":null,"recentDailyXP":[{"dayKey":"2026-07-18","xp":80},{"dayKey":"2026-07-19","xp":80}],)"
            R"("clientUpdatedAt":"2026-07-19T12:00:00Z"})",
            noError},
        {"push device registration", "account-1",
            [device](const auto &client, const auto &) {
                // Registration and removal share path and body; only the method, PUT or DELETE,
                // tells them apart.
                return client.makeRegisterPushNotificationDeviceRequest(device, {});
            },
            {}, "PUT", "/api/v1/account/push-notification-device", "", deviceJson, noError},
        {"push device removal", "account-1",
            [device](const auto &client, const auto &) {
                // A DELETE that carries a body, so the loop expects a Content-Type for it too.
                return client.makeUnregisterPushNotificationDeviceRequest(device, {});
            },
            {}, "DELETE", "/api/v1/account/push-notification-device", "", deviceJson, noError},
        {"social dashboard", "account-1",
            [](const auto &client, const auto &) {
                // The caller passes platform, week and day. The client adds
                // leaderboardPagination=cursor-v1 itself, between the week and the day.
                return client.makeSocialDashboardRequest(
                    QuorvaneAccountAPIPlatform::Desktop, u"2026-07-13"_s, u"2026-07-19"_s, {});
            },
            {}, "GET", "/api/v1/social/dashboard",
            "platform=desktop&currentWeekKey=2026-07-13&leaderboardPagination=cursor-v1&currentDayKey=2026-07-19",
            std::nullopt,
            [&](const QuorvaneOwnedAccountResponse &response) {
                EXPECT_EQ(dataOf(response).at("dashboard").at("currentUser").at("id"), "account-1");
            }},
        {"leaderboard page", "account-1",
            [](const auto &client, const auto &) {
                // The cursor holds characters that would break a query if sent raw. Plus becomes
                // %2B, space %20, ampersand %26 and the equals sign %3D, while the slash stays as
                // it is.
                return client.makeSocialLeaderboardPageRequest(u"c/1+2 &x=y"_s, {});
            },
            {}, "GET", "/api/v1/social/leaderboard/page", "cursor=c/1%2B2%20%26x%3Dy", std::nullopt,
            [&](const QuorvaneOwnedAccountResponse &response) {
                // Decoding must give back the original cursor as a single item. An unescaped
                // ampersand would have split it in two, and a raw plus could be read as a space.
                EXPECT_EQ(m_server.requests().back().queryItems,
                    (std::vector<std::pair<std::string, std::string>> {{"cursor", "c/1+2 &x=y"}}));
                EXPECT_TRUE(dataOf(response).at("page").at("items").is_array());
            }},
        {"social link preview", "account-1",
            [](const auto &client, const auto &) { return client.makeSocialLinkPreviewRequest(u"inv ite"_s, {}); }, {},
            "GET", "/api/v1/social/links/inv%20ite/preview", "", std::nullopt,
            [&](const QuorvaneOwnedAccountResponse &response) {
                // The path carries inv%20ite, and the server must see the slug with its space
                // restored.
                EXPECT_EQ(dataOf(response).at("preview").at("slug"), "inv ite");
            }},
        {"social link acceptance", "account-1",
            [](const auto &client, const auto &) { return client.makeAcceptSocialLinkRequest(u"invite7"_s, {}); }, {},
            "POST", "/api/v1/social/links/invite7/accept", "", "{}",
            [&](const QuorvaneOwnedAccountResponse &response) {
                EXPECT_EQ(dataOf(response).at("connection").at("status"), "active");
            }},
        {"challenge creation", "account-1",
            [](const auto &client, const auto &) {
                // The expected body has version before name, the order written here, so the Json
                // must not reorder its keys on the way out.
                return client.makeCreateControlChallengeRequest(
                    Json {{"preset", {{"version", 1}, {"name", "Mornings"}}}}, {});
            },
            {}, "POST", "/api/v1/control-challenges", "", R"({"preset":{"version":1,"name":"Mornings"}})",
            [&](const QuorvaneOwnedAccountResponse &response) {
                const Json challenge = dataOf(response).at("challenge");
                EXPECT_EQ(challenge.at("summary").at("name"), "Mornings");
                // The server picks the slug, so only its length can be checked.
                EXPECT_EQ(challenge.at("link").at("slug").get<std::string>().size(), 12u);
            }},
        {"challenge preview", "account-1",
            [](const auto &client, const auto &) { return client.makeControlChallengePreviewRequest(u"a/b"_s, {}); },
            {}, "GET", "/api/v1/control-challenges/a%2Fb/preview", "", std::nullopt,
            [&](const QuorvaneOwnedAccountResponse &response) {
                // The answer names the slug a/b, which shows that a%2Fb reached the server as one
                // segment and was decoded there.
                EXPECT_EQ(dataOf(response).at("challenge").at("link").at("slug"), "a/b");
            }},
        {"challenge acceptance", "account-1",
            [](const auto &client, const auto &) { return client.makeAcceptControlChallengeRequest(u"a/b"_s, {}); }, {},
            "POST", "/api/v1/control-challenges/a%2Fb/accept", "", "{}",
            [&](const QuorvaneOwnedAccountResponse &response) {
                EXPECT_EQ(dataOf(response).at("alreadyConnected"), false);
            }},
        {"pending challenge claim", "account-1",
            [](const auto &client, const auto &) { return client.makeClaimPendingControlChallengeRequest({}); }, {},
            "POST", "/api/v1/control-challenges/pending/claim", "", "{}",
            [&](const QuorvaneOwnedAccountResponse &response) {
                // The request names no challenge; the server finds the one marked as pending at
                // the start of the test.
                EXPECT_EQ(dataOf(response).at("challenge").at("summary").at("name"), "Evenings");
            }},
        {"accountability partner", "account-1",
            [](const auto &client, const auto &) {
                // The null is meant to be sent: the body must contain partnerUserId with null and
                // not drop the key.
                return client.makeSetAccountabilityPartnerRequest(Json {{"partnerUserId", nullptr}}, {});
            },
            {}, "PUT", "/api/v1/social/accountability-partner", "", R"({"partnerUserId":null})",
            [&](const QuorvaneOwnedAccountResponse &response) {
                // With no partner set, the answer leaves the key out entirely instead of giving
                // null.
                EXPECT_FALSE(dataOf(response).contains("accountabilityPartner"));
            }},
        {"hidden connection", "account-1",
            [](const auto &client, const auto &) {
                return client.makeHideSocialConnectionRequest(u"connection-7"_s, {});
            },
            {}, "POST", "/api/v1/social/connections/connection-7/hide", "", "{}",
            [&](const QuorvaneOwnedAccountResponse &response) {
                EXPECT_EQ(dataOf(response).at("connection").at("status"), "hidden");
            }},
        {"partner code", "account-1",
            [](const auto &client, const auto &) { return client.makePartnerCodeRequest({}); }, {}, "GET",
            "/api/v1/social/partner-code", "", std::nullopt,
            [&](const QuorvaneOwnedAccountResponse &response) {
                EXPECT_EQ(dataOf(response).at("partnerCode").at("code"), FakeWebApiServer::partnerCode);
            }},
        {"partner code validation", "account-1",
            [](const auto &client, const auto &) {
                // The expected body spells the code out, so it has to change along with
                // FakeWebApiServer::partnerCode.
                return client.makeValidatePartnerCodeRequest(Json {{"code", FakeWebApiServer::partnerCode}}, {});
            },
            {}, "POST", "/api/v1/social/partner-code/validate", "", R"({"code":"482913"})",
            [&](const QuorvaneOwnedAccountResponse &response) { EXPECT_EQ(dataOf(response).at("validated"), true); }},
    };

    int index = 0;
    for (const EndpointCase &endpoint : cases) {
        SCOPED_TRACE(endpoint.name);
        // Alternates by position: the first row shares analytics, the second does not, and so on.
        // Both values of the consent header get covered without running the rows twice, but
        // inserting a row flips the setting for those after it.
        const bool sharesAnalytics = index++ % 2 == 0;
        setAnalyticsSharing(sharesAnalytics);
        // A fresh sign-in per row undoes what the row before did to the session, such as the
        // cookie removed by sign-out.
        const QuorvaneAccountSessionSnapshot session = signIn(endpoint.accountID);
        // Counted after signing in, so that only requests made by building and sending are
        // measured.
        const std::size_t before = m_server.requestCount();

        const QuorvaneAccountAPIClient apiClient = client();
        // Building is a coroutine that takes the client and session by reference. Both are named
        // locals here, so they outlive the awaited task.
        QuorvaneAccountAPIRequest request = awaitTask(endpoint.build(apiClient, session));
        const QuorvaneOwnedAccountResponse response
            = awaitTask(apiClient.send(std::move(request), endpoint.expectedAccountID, {}));

        // Exactly one request may go out, with no retry or extra fetch. A failure ends the whole
        // test, because the checks below would otherwise look at a request from somewhere else.
        ASSERT_EQ(m_server.requestCount(), before + 1);
        const FakeWebApiRequest sent = m_server.requests().back();
        EXPECT_EQ(sent.method, endpoint.method);
        EXPECT_EQ(sent.path, endpoint.path);
        EXPECT_EQ(sent.query, endpoint.query);
        EXPECT_EQ(sent.header("Accept"), "application/json");
        EXPECT_EQ(sent.header("X-Quorvane-Analytics-Consent"), sharesAnalytics ? "true" : "false");
        // Compares with the session from before the request, since rows such as sign-out change
        // the cookie through their answer.
        EXPECT_EQ(sent.header("Cookie"), session.cookieHeader->toStdString());
        // A POST counts as having a body even when the row gives none. Only the redeem row relies
        // on this: it expects a Content-Type, and its body is checked in its own lambda.
        const bool hasBody = endpoint.body || endpoint.method == "POST";
        // An empty optional means that the header must be absent, not merely blank.
        EXPECT_EQ(sent.header("Content-Type"), hasBody ? std::optional<std::string>("application/json") : std::nullopt);
        if (endpoint.body) {
            EXPECT_EQ(sent.body, *endpoint.body);
        } else if (!hasBody) {
            EXPECT_EQ(sent.body, "");
        }

        // Records the failure and carries on, so one error answer does not hide the results of
        // later rows.
        if (response.error)
            ADD_FAILURE() << "error answer " << response.error->code().toStdString();
        else
            endpoint.checkAnswer(response);
    }
}

} // namespace
} // namespace quorvane::testing
