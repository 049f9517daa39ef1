/*
 * Runs the account service against a fake web API and checks two things after an operation: what
 * reached the server and what the session store holds. Most tests seed a signed-in session with
 * signIn() from the fixture, run service operations and then read the store directly through
 * stored(). The race tests use an InterferingSessionStore instead, which slips in a newer session
 * just before a chosen conditional save. The rule behind most checks is that a local session
 * changes only while it is still the one the operation started from, and that the installation ID
 * outlives the account. Failures are told apart by API error code and, where two share a code, by
 * message.
 */
#include "account-test-support.h"
#include "account/keychain/quorvane-keychain-account-session-store.h"
#include "keychain/in-memory-keychain.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// The ID that storeInstallationOnly() seeds. Sign-in, browser redemption and sign-out must carry
// it along unchanged, so tests compare against it afterwards.
const QString installationID = u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s;

class AccountService : public AccountServiceFixture {
protected:
    // Reads the snapshot straight from the store, past the service, so a wrong write cannot be
    // hidden by the service's own reading.
    [[nodiscard]] QuorvaneAccountSessionSnapshot stored() const { return m_store->snapshot(); }

    /// Only the installation, as after a sign-out.
    void storeInstallationOnly()
    {
        // Cookie, account ID and cached account stay unset, so whatever appears in them later was
        // written by the operation under test.
        QuorvaneAccountSessionSnapshot snapshot;
        snapshot.installationID = installationID;
        awaitTask(m_store->save(snapshot));
    }
};

TEST_F(AccountService, signInStoresTheAnsweringSessionAndTheAccount)
{
    storeInstallationOnly();
    const QuorvaneAccountMeData account = awaitTask(service().signIn(QuorvaneAccountProvider::Google, {}));
    EXPECT_EQ(account.user.id, u"account-1"_s);
    EXPECT_EQ(m_tokens->lastProvider, QuorvaneAccountProvider::Google);

    const QuorvaneAccountSessionSnapshot session = stored();
    // An assertion rather than an expectation, because the next line dereferences the cookie.
    ASSERT_TRUE(session.cookieHeader);
    // Asking the server about the stored cookie shows that it names a session the server really
    // holds, not just some non-empty text.
    EXPECT_TRUE(m_server.isSessionLive(session.cookieHeader->toStdString()));
    EXPECT_EQ(session.installationID, installationID);
    EXPECT_EQ(session.accountID, u"account-1"_s);
    EXPECT_EQ(session.cachedAccount, account);
    // back() is the last request received, so this reads the sign-in body as long as the service
    // sends nothing after it.
    const FakeJson body = m_server.requests().back().json();
    EXPECT_EQ(body.at("platform"), "macos");
    EXPECT_EQ(body.at("idToken").at("token"), "identity-token");
}

TEST_F(AccountService, aSignOutDuringTheTokenStepStopsTheSignInBeforeItIsSent)
{
    signIn();
    // The fake token provider clears this store while it is asked for a token. The session the
    // sign-in began with is therefore gone when the token arrives, and the service has to look at
    // the store again before it sends anything.
    m_tokens->storeToClearMeanwhile = m_store;
    const auto failure = awaitFailure<QuorvaneAPIError>(service().signIn(QuorvaneAccountProvider::Apple, {}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"account_session_changed"_s);
    // The code is shared with the race at completion; this wording marks the case where no request
    // was made yet.
    EXPECT_EQ(failure->message(), u"the User session changed before the operation could start"_s);
    // With no request sent, the server has not opened a session that the client would then have to
    // throw away.
    EXPECT_EQ(requestsTo("POST", "/api/v1/account/sign-in/social"), 0u);
}

TEST_F(AccountService, aSessionReplacedBeforeCompletionIsNotOverwritten)
{
    const auto store = std::make_shared<InterferingSessionStore>();
    QuorvaneAccountSessionSnapshot newer;
    // Cookie and account both differ from what the sign-in would store, so the final comparison
    // would also notice a mixture of the two sessions.
    newer.cookieHeader = u"quorvane_session=newer"_s;
    newer.accountID = u"account-2"_s;
    // The first conditional save is the client's cookie merge, the second the service's own write.
    store->interfereBeforeConditionalSave = 2;
    // By the second conditional save the server has already answered. The sign-in must still fail,
    // because writing its result would overwrite the session that came in meanwhile.
    store->interference = newer;
    const auto failure = awaitFailure<QuorvaneAPIError>(serviceWith(store).signIn(QuorvaneAccountProvider::Apple, {}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"account_session_changed"_s);
    EXPECT_EQ(failure->message(), u"the user session changed before completion"_s);
    EXPECT_EQ(store->snapshot(), newer);
}

TEST_F(AccountService, withoutANativeProviderNothingIsSent)
{
    // A stored session rules out a missing sign-in as the reason why link() fails below.
    signIn();
    // Client and store are the fixture's; only the token service is replaced, so the failures
    // below come from that.
    const QuorvaneAccountService unconfigured(
        client(), m_store, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>());
    for (const auto &[provider, name] :
        {std::pair {QuorvaneAccountProvider::Apple, "Apple"}, std::pair {QuorvaneAccountProvider::Google, "Google"}}) {
        SCOPED_TRACE(name);
        // Both calls finish before the loop body runs. They must fail alike, since signing in and
        // linking both need a token from the provider.
        for (auto &&failure : {awaitFailure<QuorvaneAPIError>(unconfigured.signIn(provider, {})),
                 awaitFailure<QuorvaneAPIError>(unconfigured.link(provider, std::nullopt, {}))}) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->code(), u"provider_binding_missing"_s);
            // For "Apple" this gives "Apple sign-in needs its native provider binding". The same
            // sentence is expected from link(), although that is no sign-in.
            EXPECT_EQ(failure->message(), QString::fromLatin1(name) + u" sign-in needs its native provider binding"_s);
            EXPECT_EQ(failure->reason(), std::nullopt);
        }
    }
    // Two providers with two operations make four calls without a request. signIn() adds none to
    // the count either.
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(AccountService, linkExpectsTheStoredSessionWhenGivenNone)
{
    const QuorvaneAccountSessionSnapshot session = signIn();
    // Without an expected session the service takes the stored one as its expectation, so this
    // link goes through.
    const QuorvaneAccountMeData account = awaitTask(service().link(QuorvaneAccountProvider::Google, std::nullopt, {}));
    EXPECT_EQ(stored().cachedAccount, account);
    EXPECT_EQ(stored().installationID, session.installationID);

    // The copy differs from the stored session in the account ID alone, which is enough for the
    // link to be refused.
    QuorvaneAccountSessionSnapshot other = session;
    other.accountID = u"account-9"_s;
    const auto failure = awaitFailure<QuorvaneAPIError>(service().link(QuorvaneAccountProvider::Google, other, {}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"account_session_changed"_s);
}

TEST_F(AccountService, signOutKeepsOnlyTheInstallation)
{
    constexpr struct {
        const char *name;
        // A 401 says the server has no such session any more, which is what a sign-out is after,
        // so the local session is cleared just as on success.
        bool isAnsweredUnauthenticated;
    } cases[] = {{"server signs out", false}, {"server no longer knows the session", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the canned answers of an earlier pass, so that the result of a case does not
        // depend on its place in the table.
        m_server.clearAnswers();
        const QuorvaneAccountSessionSnapshot session = signIn();
        if (c.isAnsweredUnauthenticated)
            m_server.setAnswer("POST", "/api/v1/account/sign-out",
                FakeWebApiAnswer::errorEnvelope(401, "unauthenticated", "sign in to continue"));
        awaitTask(service().signOut({}, {}));
        // Starts from an empty snapshot, so the comparison catches a leftover cookie, account ID
        // or cached account as well as a lost installation ID.
        QuorvaneAccountSessionSnapshot expected;
        expected.installationID = session.installationID;
        EXPECT_EQ(stored(), expected);
    }
}

TEST_F(AccountService, aFailedSignOutChangesNothingLocally)
{
    const QuorvaneAccountSessionSnapshot session = signIn();
    // Unlike a 401, a 503 leaves open whether the server session has ended. Clearing locally would
    // lose the cookie needed to try again.
    m_server.setAnswer(
        "POST", "/api/v1/account/sign-out", FakeWebApiAnswer::errorEnvelope(503, "unavailable", "try later"));
    const auto failure = awaitFailure<QuorvaneAPIError>(service().signOut({}, {}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"unavailable"_s);
    EXPECT_EQ(stored(), session);
}

TEST_F(AccountService, deletionReportsWhetherTheLocalSessionWasCleared)
{
    const QuorvaneAccountSessionSnapshot session = signIn();
    // The true in the result is about the local session, not the server; the second half of the
    // test gets false for an account that was deleted too.
    EXPECT_EQ(awaitTask(service().deleteAccount({}, session, {})), QuorvaneAccountDeletionResult {true});
    EXPECT_TRUE(m_server.isAccountDeleted("account-1"));
    EXPECT_EQ(stored().cookieHeader, std::nullopt);
    EXPECT_EQ(stored().installationID, session.installationID);

    m_server.addAccount(FakeWebApiAccount {"account-2", "Ana", "ana@example.com"});
    const auto store = std::make_shared<InterferingSessionStore>();
    QuorvaneAccountSessionSnapshot second;
    // The cookie comes from the fake server itself, because the deletion has to be accepted there
    // before the local clearing can lose its race.
    second.cookieHeader = QString::fromStdString(m_server.createSession("account-2"));
    second.accountID = u"account-2"_s;
    awaitTask(store->save(second));
    QuorvaneAccountSessionSnapshot newer;
    newer.cookieHeader = u"quorvane_session=newer"_s;
    // The newer session appears before the second conditional save, as in the sign-in race above.
    // The server deletion has gone through by then and cannot be taken back, so the outcome is a
    // result of false rather than an error.
    store->interfereBeforeConditionalSave = 2;
    store->interference = newer;
    EXPECT_EQ(awaitTask(serviceWith(store).deleteAccount({}, second, {})), QuorvaneAccountDeletionResult {false});
    EXPECT_TRUE(m_server.isAccountDeleted("account-2"));
    EXPECT_EQ(store->snapshot(), newer);
}

TEST_F(AccountService, deletingTheCurrentAccountRetriesOnceWithAnAppleToken)
{
    signIn();
    // The canned 403 stays in place for the retry too. The second attempt therefore fails the same
    // way, which shows that the service gives up after one retry instead of asking for tokens in a
    // loop.
    m_server.setAnswer("DELETE", "/api/v1/account",
        FakeWebApiAnswer::errorEnvelope(403, "apple_reauthentication_required", "sign in with Apple again"));
    const auto failure = awaitFailure<QuorvaneAPIError>(service().deleteCurrentAccount({}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"apple_reauthentication_required"_s);
    EXPECT_EQ(m_tokens->requestCount, 1);
    EXPECT_EQ(m_tokens->lastProvider, QuorvaneAccountProvider::Apple);
    const std::vector<FakeWebApiRequest> requests = m_server.requests();
    // Must hold before the next lines, which index the last two requests: size() - 2 is the first
    // attempt without a token, back() the retry with one.
    ASSERT_EQ(requestsTo("DELETE", "/api/v1/account"), 2u);
    EXPECT_FALSE(requests.at(requests.size() - 2).json().contains("appleAuthorization"));
    EXPECT_EQ(requests.back().json().at("appleAuthorization").at("token"), "identity-token");

    m_server.clearAnswers();
    // The server now accepts the first attempt, so the token count stays at 1: an Apple token is
    // asked for only once the server demands it.
    EXPECT_EQ(awaitTask(service().deleteCurrentAccount({})), QuorvaneAccountDeletionResult {true});
    EXPECT_EQ(m_tokens->requestCount, 1);
}

TEST_F(AccountService, clearingLocallyOnlyForTheStoredAccount)
{
    const QuorvaneAccountSessionSnapshot session = signIn();
    EXPECT_FALSE(awaitTask(service().clearLocalSessionIfAccount(u"account-2"_s)));
    // With an account stored, "no account" is a mismatch like any other ID, so nothing is cleared.
    EXPECT_FALSE(awaitTask(service().clearLocalSessionIfAccount(std::nullopt)));
    EXPECT_EQ(stored(), session);
    EXPECT_TRUE(awaitTask(service().clearLocalSessionIfAccount(u"account-1"_s)));
    EXPECT_EQ(stored().accountID, std::nullopt);
    EXPECT_EQ(stored().installationID, session.installationID);
    // A session without an account matches "no account".
    EXPECT_TRUE(awaitTask(service().clearLocalSessionIfAccount(std::nullopt)));
    // The clearing is purely local: neither the matches nor the mismatches sent a request.
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(AccountService, theCachedAccountNeedsACookieAndItsOwnAccountID)
{
    // The one combination that may be used: a non-empty cookie, and an account ID equal to the ID
    // inside the cached account. Each case below works on a copy of it.
    QuorvaneAccountSessionSnapshot usable;
    usable.cookieHeader = u"quorvane_session=abc"_s;
    usable.accountID = u"account-1"_s;
    usable.cachedAccount = accountNamed(u"account-1"_s);
    struct Case {
        const char *name;
        std::function<void(QuorvaneAccountSessionSnapshot &)> change;
        bool isUsable;
    };
    // The empty cookie is an optional that holds an empty string, so testing for presence alone
    // would let it pass. In the third case the ID becomes account-2 while the cached account is
    // still account-1.
    const Case cases[] = {
        {"usable", [](QuorvaneAccountSessionSnapshot &) {}, true},
        {"empty cookie", [](QuorvaneAccountSessionSnapshot &s) { s.cookieHeader = QString(); }, false},
        {"another user's account", [](QuorvaneAccountSessionSnapshot &s) { s.accountID = u"account-2"_s; }, false},
        {"no account id", [](QuorvaneAccountSessionSnapshot &s) { s.accountID.reset(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QuorvaneAccountSessionSnapshot snapshot = usable;
        c.change(snapshot);
        awaitTask(m_store->save(snapshot));
        EXPECT_EQ(awaitTask(service().cachedAccount()), c.isUsable ? usable.cachedAccount : std::nullopt);
    }
}

TEST_F(AccountService, browserSignInKeepsTheRedeemedCookieAndTheLocalInstallation)
{
    storeInstallationOnly();
    // Starting the browser flow must leave the store without a cookie even when the server rotates
    // sessions; the cookie arrives with the redemption.
    m_server.setRotatesSessions(true);
    const QuorvaneDesktopAuthStartData start = awaitTask(
        service().startDesktopAuth(QuorvaneAccountProvider::Apple, QuorvaneDesktopAuthOperation::SignIn, stored(), {}));
    EXPECT_FALSE(start.state.isEmpty());
    EXPECT_EQ(stored().cookieHeader, std::nullopt);

    // The answer offers two cookies and a foreign installation ID. The cookie in the body must win
    // over the Set-Cookie header, and the local ID over the one in the body.
    m_server.setAnswer("POST", "/api/v1/account/desktop-auth/redeem",
        FakeWebApiAnswer {200,
            R"({"ok":true,"data":{"account":{"user":{"id":"account-1","name":"Kiri","email":"k@example.com","emailVerified":true},"isNewUser":false,"linkedProviders":["apple"]},"session":{"cookieHeader":"quorvane_session=redeemed","installationID":"FFFFFFFF-0000-0000-0000-000000000000"}}})",
            "application/json", {{"Set-Cookie", "answering=1; Path=/"}}});
    const QuorvaneAccountMeData account = awaitTask(service().redeemDesktopAuth(start.state, std::nullopt, {}));
    EXPECT_EQ(account.user.id, u"account-1"_s);
    EXPECT_EQ(stored().cookieHeader, u"quorvane_session=redeemed"_s);
    EXPECT_EQ(stored().installationID, installationID);
    EXPECT_EQ(stored().accountID, u"account-1"_s);
}

TEST_F(AccountService, fetchingTheCurrentAccountRefreshesTheStoredOne)
{
    signIn();
    const QuorvaneAccountMeData account = awaitTask(service().fetchCurrentAccount({}));
    EXPECT_EQ(stored().cachedAccount, account);
    EXPECT_EQ(awaitTask(service().storedAccountID()), u"account-1"_s);
    // Goes further than a sign-out: the comparison with an empty snapshot means that the
    // installation ID is gone as well.
    awaitTask(service().clearStoredSession());
    EXPECT_EQ(awaitTask(service().loadSession()), QuorvaneAccountSessionSnapshot {});
}

TEST_F(AccountService, writesThroughAStoreThatAnswersLater)
{
    // This store finishes its work after the call has returned, so the checks below hold only if
    // the service waits for its reads and writes.
    const auto keychain = std::make_shared<InMemoryKeychain>();
    const auto store = std::make_shared<QuorvaneKeychainAccountSessionStore>(
        u"app.quorvane.tests"_s, u"default"_s, std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(keychain));
    QuorvaneAccountSessionSnapshot session;
    session.cookieHeader = QString::fromStdString(m_server.createSession("account-1"));
    session.installationID = installationID;
    awaitTask(store->save(session));

    const QuorvaneAccountMeData account = awaitTask(serviceWith(store).fetchCurrentAccount({}));
    EXPECT_EQ(awaitTask(store->load()).cachedAccount, account);
    awaitTask(serviceWith(store).signOut({}, {}));
    // Looks at the raw item. After the sign-out it still exists because of the installation ID,
    // and unset fields are left out of the JSON instead of being written as null.
    const Json item = parseJson(keychain->item(u"app.quorvane.tests"_s, u"default"_s)->toStdString());
    EXPECT_EQ(item, Json({{"installationID", installationID.toStdString()}}));
}

} // namespace
} // namespace quorvane::testing
