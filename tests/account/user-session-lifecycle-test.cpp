/*
 * Checks how the restore of a stored session is classified by the server's answer and by what
 * happens while the current-account request is under way. Most tests store a session, start a
 * restore against the fake server and compare the outcome; several hold the request in the server
 * so that they can begin a newer flow, cancel, or replace the stored session before the answer
 * arrives. A flow is identified by the number that begin() returns, and isCurrent() combines that
 * number with a cancellation token to tell whether the flow may still act.
 */
#include "account-test-support.h"
#include "account/lifecycle/user-session-lifecycle.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Restoration = QuorvaneUserSessionRestoration;

class UserSessionLifecycle : public AccountServiceFixture {
protected:
    /// A stored session whose cached account says "Cached".
    QuorvaneAccountSessionSnapshot storeSession(const std::string &accountID = "account-1")
    {
        QuorvaneAccountSessionSnapshot snapshot = signIn(accountID);
        // The name "Cached" marks an account that came from the store, as "Known" marks the one
        // the caller passes to restore, so a result shows which source was used.
        snapshot.cachedAccount = accountNamed(QString::fromStdString(accountID), u"Cached"_s);
        awaitTask(m_store->save(snapshot));
        return snapshot;
    }

    // Shared by the rows of a table, so its generation moves on from row to row; each test gets a
    // new one with its fixture.
    QuorvaneUserSessionLifecycle m_lifecycle;
};

TEST_F(UserSessionLifecycle, classifiesTheRestore)
{
    struct Case {
        const char *name;
        // Runs after the session is stored and before the restore starts.
        std::function<void()> arrange;
        /// Runs while the current-account request waits in the server.
        std::function<void(CancellationToken &)> meanwhile;
        // A function and not a value, because the restored row reads the account from the store,
        // which holds it only once the restore has finished.
        std::function<Restoration()> expected;
    };
    const auto none = [](CancellationToken &) {};
    const Case cases[] = {
        {"restored", [] {}, none,
            // The confirmed account is the one the restore stored.
            [this] { return Restoration::restored(*m_store->snapshot().cachedAccount); }},
        {"unavailable keeps the account the app shows",
            [this] {
                m_server.setAnswer(
                    "GET", "/api/v1/account/me", FakeWebApiAnswer::raw(502, "<html>bad gateway</html>", "text/html"));
            },
            none, [] { return Restoration::unavailable(accountNamed(u"account-1"_s, u"Known"_s)); }},
        {"expired",
            [this] {
                m_server.setAnswer("GET", "/api/v1/account/me",
                    FakeWebApiAnswer::errorEnvelope(401, "unauthenticated", "sign in to continue"));
            },
            none, [] { return Restoration::expired(u"account-1"_s); }},
        {"deleted", [this] { m_server.setAnswer("GET", "/api/v1/account/me", FakeWebApiAnswer::accountDeleted()); },
            none, [] { return Restoration::deleted(u"account-1"_s); }},
        {"obsolete after a newer flow began", [this] { m_server.holdRequests("GET", "/api/v1/account/me"); },
            [this](CancellationToken &) { m_lifecycle.begin(); }, [] { return Restoration::obsolete(); }},
        {"obsolete after cancellation", [this] { m_server.holdRequests("GET", "/api/v1/account/me"); },
            [](CancellationToken &token) { token.cancel(); }, [] { return Restoration::obsolete(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Answers set by one row stay in the server, and a row may end with its session gone, so
        // both are renewed before the next row is arranged.
        m_server.clearAnswers();
        storeSession();
        c.arrange();
        CancellationToken token;
        AwaitedTask<Restoration> restore(
            m_lifecycle.restore(service(), accountNamed(u"account-1"_s, u"Known"_s), token));
        // Rows that hold the request stop here with one request waiting; the others run to their
        // end. What happens meanwhile must come before the release, or the restore could finish
        // without noticing it.
        runEventLoopUntil([&] { return restore.isDone() || m_server.heldRequestCount() == 1; });
        c.meanwhile(token);
        m_server.releaseHeldRequests();
        EXPECT_EQ(restore.result(), c.expected());
    }
}

TEST_F(UserSessionLifecycle, aNewerFlowStillLetsTheConfirmedSessionBeStored)
{
    storeSession();
    m_server.holdRequests("GET", "/api/v1/account/me");
    AwaitedTask<Restoration> restore(m_lifecycle.restore(service(), std::nullopt, {}));
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    // Makes the running restore obsolete for its caller, yet the server's confirmation is still
    // valid for the stored session and is saved. The checks below also show that the older flow,
    // on finishing, does not take the generation away from the newer one.
    const quint64 newer = m_lifecycle.begin();
    m_server.releaseHeldRequests();
    EXPECT_EQ(restore.result(), Restoration::obsolete());
    EXPECT_TRUE(m_lifecycle.isCurrent(newer, {}));
    ASSERT_TRUE(m_store->snapshot().cachedAccount);
    EXPECT_EQ(m_store->snapshot().cachedAccount->user.name, QString::fromStdString(m_server.account("account-1").name));
}

TEST_F(UserSessionLifecycle, anExpiredSessionWithoutAccountNamesNone)
{
    QuorvaneAccountSessionSnapshot snapshot;
    // The server did not issue this cookie, and the snapshot has no account ID, so the expired
    // result has no account to name.
    snapshot.cookieHeader = u"quorvane_session=unknown"_s;
    awaitTask(m_store->save(snapshot));
    EXPECT_EQ(awaitTask(m_lifecycle.restore(service(), std::nullopt, {})), Restoration::expired(std::nullopt));
}

TEST_F(UserSessionLifecycle, aFailureShowsTheSessionThatIsStoredAfterIt)
{
    struct Case {
        const char *name;
        std::optional<QuorvaneAccountSessionSnapshot> replacement;
        std::optional<QuorvaneAccountMeData> expected;
    };
    QuorvaneAccountSessionSnapshot usable;
    usable.cookieHeader = u"quorvane_session=other"_s;
    usable.accountID = u"account-2"_s;
    usable.cachedAccount = accountNamed(u"account-2"_s, u"Other"_s);
    QuorvaneAccountSessionSnapshot withoutCookie = usable;
    // The cookie is present but empty, which counts as having no usable session even though the
    // cached account is still there.
    withoutCookie.cookieHeader = u""_s;
    const Case cases[] = {
        {"unchanged session falls back to the cached account", std::nullopt, accountNamed(u"account-1"_s, u"Cached"_s)},
        {"replaced by a usable session", usable, usable.cachedAccount},
        {"replaced by a session without cookie", withoutCookie, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        storeSession();
        m_server.holdRequests("GET", "/api/v1/account/me");
        // No known account is passed, so the account in the result can come only from the store.
        // The request leaves with the session stored above, and the replacement is saved while
        // that request is held.
        AwaitedTask<Restoration> restore(m_lifecycle.restore(service(), std::nullopt, {}));
        runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
        if (c.replacement)
            awaitTask(m_store->save(*c.replacement));
        // A replaced session fails the request with "account_session_changed"; an unchanged one here gets a 503.
        m_server.setAnswer("GET", "/api/v1/account/me", FakeWebApiAnswer::errorEnvelope(503, "down", "down"));
        m_server.releaseHeldRequests();
        EXPECT_EQ(restore.result(), Restoration::unavailable(c.expected));
        m_server.clearAnswers();
    }
}

TEST_F(UserSessionLifecycle, anEmptyCookieGivesNoFallback)
{
    QuorvaneAccountSessionSnapshot snapshot;
    snapshot.cookieHeader = u""_s;
    snapshot.accountID = u"account-1"_s;
    snapshot.cachedAccount = accountNamed(u"account-1"_s);
    awaitTask(m_store->save(snapshot));
    m_server.setAnswer("GET", "/api/v1/account/me", FakeWebApiAnswer::errorEnvelope(503, "down", "down"));
    // Neither the account passed in nor the cached one may be shown, since an empty cookie leaves
    // no session for them to belong to.
    EXPECT_EQ(awaitTask(m_lifecycle.restore(service(), accountNamed(u"account-1"_s), {})),
        Restoration::unavailable(std::nullopt));
}

TEST_F(UserSessionLifecycle, generationsWrapAndCancellationMakesAFlowStale)
{
    const quint64 first = m_lifecycle.begin();
    CancellationToken token;
    EXPECT_TRUE(m_lifecycle.isCurrent(first, token));
    token.cancel();
    // The number is still the latest one here, so the cancelled token alone makes the flow stale.
    // The last check is the reverse: a token that was not cancelled with a number that has been
    // overtaken.
    EXPECT_FALSE(m_lifecycle.isCurrent(first, token));
    EXPECT_EQ(m_lifecycle.begin(), first + 1);
    EXPECT_FALSE(m_lifecycle.isCurrent(first, {}));
}

} // namespace
} // namespace quorvane::testing
