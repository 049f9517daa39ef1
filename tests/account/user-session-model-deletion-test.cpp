/*
 * Follows the deletion of an account through the session model, whether the user asks for it or
 * the server reports it. A user's deletion may need one Apple sign-in before it is repeated; a
 * report may come as the answer to another request, as a published event or as a direct call. A
 * completed deletion ends with the model signed out, the session cleared and telemetry reset once,
 * however many reports arrive. A refused or cancelled one leaves the user signed in. The tests
 * script the fake server and website first, then compare the model, the store and the recorded
 * requests.
 */
#include "user-session-model-test-support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Kind = UserSessionStatus::Kind;

/// An in-memory store whose every operation finishes on a later turn of the event loop, as the keyring's do, and
/// which counts the sign-outs written.
class SlowSessionStore final : public QuorvaneAccountSessionStore {
public:
    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override
    {
        // Suspends before the inner store is touched, which gives other handlers a turn in which
        // to start. The inner store on its own need not leave such a gap.
        co_await NextTurn {};
        QuorvaneAccountSessionSnapshot snapshot = co_await m_inner.load();
        co_return snapshot;
    }
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override
    {
        co_await NextTurn {};
        co_await m_inner.save(std::move(snapshot));
    }
    // Both snapshots are taken by value, so they live in the coroutine's frame and stay valid
    // across the suspension.
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override
    {
        co_await NextTurn {};
        // Counted before the inner store compares the sessions, so an attempt that does not save
        // is counted as well.
        ++conditionalSaveCount;
        const bool isSaved = co_await m_inner.saveIfCurrent(std::move(replacement), std::move(expected));
        co_return isSaved;
    }
    [[nodiscard]] QCoro::Task<> clear() override
    {
        co_await NextTurn {};
        co_await m_inner.clear();
    }

    // Reads the inner store at once, without waiting for a turn.
    [[nodiscard]] QuorvaneAccountSessionSnapshot snapshot() const { return m_inner.snapshot(); }

    int conditionalSaveCount = 0;

private:
    QuorvaneInMemoryAccountSessionStore m_inner;
};

class AccountDeletion : public UserSessionModelFixture {
protected:
    // Counts the requests that arrived, including those the server refused.
    std::size_t deleteRequests() const { return requestsTo("DELETE", "/api/v1/account"); }
};

TEST_F(AccountDeletion, reauthenticatesWithAppleOnceWhenTheServerAsks)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    ASSERT_TRUE(account.linkedProviders.contains(QuorvaneAccountProvider::Apple));
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    // Queued, so it answers the first DELETE only. The second one, sent after the Apple sign-in,
    // meets the server's normal handling and deletes the account.
    m_server.queueAnswer("DELETE", "/api/v1/account",
        FakeWebApiAnswer::errorEnvelope(403, "apple_reauthentication_required", "sign in with Apple again"));

    awaitTask(model->deleteAccount());

    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_EQ(model->deletedAccountID(), u"account-1"_s);
    EXPECT_TRUE(m_server.isAccountDeleted("account-1"));
    EXPECT_EQ(m_website->runCount, 1);
    EXPECT_EQ(deleteRequests(), 2u);
    // The renewed sign-in runs as a desktop flow with the operation "link". The DELETE requests
    // carry no Apple authorization themselves, so the server has to learn of the sign-in from that
    // flow.
    std::size_t linkStarts = 0;
    for (const FakeWebApiRequest &request : m_server.requests()) {
        if (request.method == "DELETE") {
            EXPECT_FALSE(request.json().contains("appleAuthorization"));
        }
        if (request.path == "/api/v1/account/desktop-auth/start") {
            ++linkStarts;
            EXPECT_EQ(request.json(), (FakeJson {{"provider", "apple"}, {"operation", "link"}}));
        }
    }
    EXPECT_EQ(linkStarts, 1u);
    EXPECT_EQ(stored().accountID, std::nullopt);
    EXPECT_EQ(telemetryResetCount(), 1);
}

TEST_F(AccountDeletion, reauthenticationIsNotTriedWithoutAppleLinked)
{
    // Must come before storeSignedIn, so that the account handed to the model lists Google as its
    // only provider. Without Apple there is nothing to sign in with again, and the refusal goes
    // straight to the caller.
    m_server.addAccount(FakeWebApiAccount {
        "account-1", "Kiri Tamsen", "kiri@example.com", true, std::nullopt, "2026-01-05T09:30:00Z", {"google"}});
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    m_server.queueAnswer("DELETE", "/api/v1/account",
        FakeWebApiAnswer::errorEnvelope(403, "apple_reauthentication_required", "sign in with Apple again"));

    const auto failure = awaitFailure<QuorvaneAPIError>(model->deleteAccount());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"apple_reauthentication_required"_s);
    // The server did not confirm the deletion, so the model keeps the user signed in and shows a
    // message in addition to throwing.
    EXPECT_EQ(model->status(), UserSessionStatus::signedIn(account));
    EXPECT_EQ(model->errorMessage(), u"Deletion couldn’t be confirmed. Try signing in to check your account."_s);
    EXPECT_EQ(m_website->runCount, 0);
    EXPECT_EQ(deleteRequests(), 1u);
}

TEST_F(AccountDeletion, cancelledReauthenticationReturnsSilentlyAndRethrows)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    m_server.queueAnswer("DELETE", "/api/v1/account",
        FakeWebApiAnswer::errorEnvelope(403, "apple_reauthentication_required", "sign in with Apple again"));
    m_website->answer = ScriptedWebsite::Answer::Cancel;

    // The caller learns of the cancellation through the exception, while the model shows no
    // message, because the user chose to stop. The first DELETE was refused and no second one
    // follows, so the account still exists.
    EXPECT_TRUE(awaitFailure<CancelledError>(model->deleteAccount()));
    EXPECT_EQ(model->status(), UserSessionStatus::signedIn(account));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(deleteRequests(), 1u);
    EXPECT_FALSE(m_server.isAccountDeleted("account-1"));
}

TEST_F(AccountDeletion, reportedByTheServerSignsOutOnce)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    // Counts changes that end signed out. The final status alone would not show that the second
    // report had signed out again.
    int signedOutCount = 0;
    QObject::connect(model.get(), &UserSessionModel::statusChanged, model.get(), [&] {
        if (model->status().kind() == Kind::SignedOut)
            ++signedOutCount;
    });
    // The account was deleted elsewhere: every request of its session is answered "account_deleted", which the
    // client also reports to every listener.
    m_server.setAnswer("PUT", "/api/v1/account/streak", FakeWebApiAnswer::accountDeleted());
    m_server.setAnswer("PUT", "/api/v1/account/xp", FakeWebApiAnswer::accountDeleted());
    QuorvaneRuntimeSummary summary;
    summary.lastFinalizedDayKey = u"2026-07-18"_s;

    // The deletion is handled inside the call, which returns false and does not throw.
    EXPECT_FALSE(awaitTask(model->syncProgress(summary, QuorvaneXPProjection {}, u"account-1"_s)));
    // The report of the request reaches the observer on a later turn, after the direct handling.
    m_deletionEvents.publish(u"account-1"_s);
    // Gives the observer the turn it needs to take the published report. Without it the counts
    // below could be read before that report had been handled.
    awaitTask([]() -> QCoro::Task<> { co_await NextTurn {}; }());

    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_EQ(model->deletedAccountID(), u"account-1"_s);
    EXPECT_EQ(signedOutCount, 1);
    EXPECT_EQ(telemetryResetCount(), 1);
    EXPECT_EQ(stored().accountID, std::nullopt);
    // Signing out clears the account from the stored session but keeps the installation ID.
    EXPECT_EQ(stored().installationID, u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s);
    // The streak upload learned it; nothing more was sent for the deleted account.
    EXPECT_EQ(requestsTo("PUT", "/api/v1/account/xp"), 0u);
}

TEST_F(AccountDeletion, reportsOfOneDeletionArrivingTogetherAreHandledOnce)
{
    // With this store the first handler is still suspended in a store operation when the next
    // reports come in, which is the overlap this test is about.
    const auto store = std::make_shared<SlowSessionStore>();
    QuorvaneAccountSessionSnapshot session;
    session.cookieHeader = QString::fromStdString(m_server.createSession("account-1"));
    session.accountID = u"account-1"_s;
    session.cachedAccount = accountNamed(u"account-1"_s);
    awaitTask(store->save(session));
    const std::unique_ptr<UserSessionModel> model
        = makeModelWith(UserSessionStatus::signedIn(*session.cachedAccount), serviceWith(store));
    QSignalSpy statusChanges(model.get(), &UserSessionModel::statusChanged);

    // Three reports of the same deletion start before the first has finished: a direct call, an
    // event and another direct call. Only one may reach the conditional save; otherwise the user
    // would be signed out and telemetry reset again.
    AwaitedTask<void> first(model->handleServerAccountDeletion(u"account-1"_s));
    m_deletionEvents.publish(u"account-1"_s);
    AwaitedTask<void> second(model->handleServerAccountDeletion(u"account-1"_s));
    first.result();
    second.result();
    // The two results cover the direct calls only, so a further turn is given to the event's
    // handler before counting.
    awaitTask([]() -> QCoro::Task<> { co_await NextTurn {}; }());

    EXPECT_EQ(store->conditionalSaveCount, 1);
    EXPECT_EQ(statusChanges.count(), 1);
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_EQ(telemetryResetCount(), 1);
}

TEST_F(AccountDeletion, observerIgnoresReportsOfOtherAccountsAndWithoutAccount)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    m_deletionEvents.publish(u"account-2"_s);
    // An event without an account does not match the signed-in one, so it must not end the
    // session.
    m_deletionEvents.publish(std::nullopt);
    awaitTask([]() -> QCoro::Task<> { co_await NextTurn {}; }());
    EXPECT_EQ(model->status(), UserSessionStatus::signedIn(account));
    EXPECT_TRUE(stored().cookieHeader);

    // Called directly while signed out, a report without an account still clears a session without an account.
    const std::unique_ptr<UserSessionModel> signedOut = makeModel(UserSessionStatus::signedOut());
    // Has a cookie but no account ID, which is what the report without an account has to match.
    QuorvaneAccountSessionSnapshot anonymous;
    anonymous.cookieHeader = u"quorvane_session=anonymous"_s;
    awaitTask(m_store->save(anonymous));
    awaitTask(signedOut->handleServerAccountDeletion(std::nullopt));
    EXPECT_EQ(stored().cookieHeader, std::nullopt);
}

TEST_F(AccountDeletion, userDeletionOvertakenByAServerReportChangesNothingMore)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    m_server.holdRequests("DELETE", "/api/v1/account");
    // The held DELETE will get this 503 once released. By then the server's report has already
    // signed the user out.
    m_server.setAnswer("DELETE", "/api/v1/account", FakeWebApiAnswer::errorEnvelope(503, "unavailable", "try later"));
    AwaitedTask<void> deletion(model->deleteAccount());
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    // Runs to its end while the DELETE is still waiting, so the user's deletion resumes in a model
    // that is already signed out.
    awaitTask(model->handleServerAccountDeletion(u"account-1"_s));
    ASSERT_EQ(model->status(), UserSessionStatus::signedOut());
    m_server.releaseHeldRequests();
    // A failed DELETE is otherwise thrown to the caller, as in the test without Apple linked. Here
    // the account is known to be deleted, so the late 503 is dropped and no message appears.
    EXPECT_NO_THROW(deletion.result());
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

} // namespace
} // namespace quorvane::testing
