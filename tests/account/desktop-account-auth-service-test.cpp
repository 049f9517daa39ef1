/*
 * Drives sign-in attempts of the desktop auth service against the fixture's fake server, with the
 * browser and the clock replaced by objects the test controls. An attempt asks the start endpoint
 * for a page, opens it, waits for a callback URL carrying the attempt's state, and then redeems it
 * for an account. The tests end the wait in different ways: a matching callback, a cancellation, a
 * timeout, a newer attempt or the destruction of the service. The recording browser supplies the
 * state from which a test builds its callback, so a test has to wait for the page before it can
 * answer.
 */
#include "account-test-support.h"
#include "account/desktop-account-auth-service.h"
#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "foundation/manual-scheduler.h"
#include "qt-printers.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// Each refused callback in the table below must show this same text; only the error code tells the
// causes apart. The apostrophe is the typographic one, so a plain ' would not compare equal.
const QString signInFailureMessage = u"Sign-in didn’t finish. Try again."_s;

/// Stands in for the user's browser: remembers the pages it was asked to open.
class RecordingBrowser final : public WebBrowserLauncher {
public:
    [[nodiscard]] QCoro::Task<bool> open(QUrl url) override
    {
        // Recorded even when canOpen is false, so the list tells what was asked for, not what
        // succeeded.
        openedURLs.append(url);
        co_return canOpen;
    }

    QList<QUrl> openedURLs;
    bool canOpen = true;
};

/// Plays the website: answers the authorization page with a callback made from the attempt's state.
class WebsiteCallbackRunner final : public DesktopAccountAuthCallbackRunner {
public:
    explicit WebsiteCallbackRunner(std::function<QString(const QString &state)> callback)
        : m_callback(std::move(callback))
    {
    }

    [[nodiscard]] QCoro::Task<QString> run(QUrl authorizationURL, CancellationToken token) override
    {
        // A token cancelled beforehand ends the attempt with an exception instead of a callback.
        token.throwIfCancelled();
        co_return m_callback(QUrlQuery(authorizationURL).queryItemValue(u"state"_s));
    }

private:
    std::function<QString(const QString &)> m_callback;
};

QString stateOf(const QUrl &url)
{
    // Empty when the URL carries no state.
    return QUrlQuery(url).queryItemValue(u"state"_s);
}

class DesktopAccountAuth : public AccountServiceFixture {
protected:
    DesktopAccountAuth()
    {
        // The installation ID is stored before any sign-in, so that the success case can check
        // that signing in leaves it unchanged.
        QuorvaneAccountSessionSnapshot snapshot;
        snapshot.installationID = u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s;
        awaitTask(m_store->save(snapshot));
    }

    QCoro::Task<QuorvaneAccountMeData> authenticate(DesktopAccountAuthService &auth, CancellationToken token = {})
    {
        // The task is handed back unawaited: the test needs the attempt running while it plays the
        // browser or the clock.
        return auth.authenticate(QuorvaneAccountProvider::Apple, QuorvaneDesktopAuthOperation::SignIn, service(),
            std::nullopt, std::move(token));
    }

    /// Waits until the attempt has opened the browser; its state.
    QString awaitBrowser()
    {
        // A page left over from an earlier attempt already satisfies this condition. A test that
        // starts several attempts must clear the list first or wait for a size instead.
        runEventLoopUntil([&] { return !m_browser->openedURLs.isEmpty(); });
        return m_browser->openedURLs.isEmpty() ? QString() : stateOf(m_browser->openedURLs.back());
    }

    // Members are initialised in this order, and m_auth is built from the two above it, so it has
    // to stay last.
    std::shared_ptr<RecordingBrowser> m_browser = std::make_shared<RecordingBrowser>();
    std::shared_ptr<ManualScheduler> m_scheduler = std::make_shared<ManualScheduler>();
    DesktopAccountAuthService m_auth {m_browser, m_scheduler};
};

TEST_F(DesktopAccountAuth, checksTheCallbackBeforeRedeeming)
{
    // A case without a code must succeed.
    struct Case {
        const char *name;
        std::function<QString(const QString &)> callback;
        std::optional<const char *> code;
    };
    // Puts the attempt's real state where the text says STATE: for state "abc", "state=STATE"
    // becomes "state=abc". Texts without the placeholder pass unchanged, which gives the missing
    // and foreign states.
    const auto callback = [](QString text) {
        return [text](const QString &state) { return QString(text).replace(u"STATE"_s, state); };
    };
    // A success needs the attempt's own state, while "unavailable" is reported as a failure even
    // without one. Scheme, host and path must match exactly. QUrl lower-cases the scheme when it
    // parses, so the upper-case case can only be told apart by the raw text.
    const Case cases[] = {
        {"success", callback(u"quorvane://auth/account?result=success&state=STATE"_s), std::nullopt},
        {"success without state", callback(u"quorvane://auth/account?result=success"_s), "desktop_auth_state_mismatch"},
        {"success of another attempt", callback(u"quorvane://auth/account?result=success&state=other"_s),
            "desktop_auth_state_mismatch"},
        {"declined", callback(u"quorvane://auth/account?state=STATE&result=auth_error"_s), "desktop_auth_failed"},
        {"unavailable without state", callback(u"quorvane://auth/account?result=unavailable"_s), "desktop_auth_failed"},
        {"another host", callback(u"quorvane://login/account?result=success&state=STATE"_s), "invalid_response"},
        {"another path", callback(u"quorvane://auth/accounts?result=success&state=STATE"_s), "invalid_response"},
        {"trailing slash", callback(u"quorvane://auth/account/?result=success&state=STATE"_s), "invalid_response"},
        {"upper-case scheme", callback(u"QUORVANE://auth/account?result=success&state=STATE"_s), "invalid_response"},
        {"no result", callback(u"quorvane://auth/account?state=STATE"_s), "invalid_response"},
        {"unknown result", callback(u"quorvane://auth/account?result=ok&state=STATE"_s), "invalid_response"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the redeem counts below belong to this case alone.
        m_server.clearRequests();
        // With a callback runner the page goes to the runner and not to the browser, which is why
        // the browser's list must still be empty after the loop.
        DesktopAccountAuthService auth(m_browser, m_scheduler, std::make_shared<WebsiteCallbackRunner>(c.callback));
        if (!c.code) {
            const QuorvaneAccountMeData account = awaitTask(authenticate(auth));
            EXPECT_EQ(account.user.id, u"account-1"_s);
            EXPECT_EQ(requestsTo("POST", "/api/v1/account/desktop-auth/redeem"), 1u);
            ASSERT_TRUE(m_store->snapshot().cookieHeader);
            // The stored cookie has to be one the server itself accepts, not merely present.
            EXPECT_TRUE(m_server.isSessionLive(m_store->snapshot().cookieHeader->toStdString()));
            EXPECT_EQ(m_store->snapshot().installationID, u"6F1C2B8E-4A5D-4E37-9A0B-3C2D1E0F9A8B"_s);
            // Ends the session, so that the next case doesn't start signed in.
            awaitTask(service().clearLocalSession());
            continue;
        }
        const auto failure = awaitFailure<QuorvaneAPIError>(authenticate(auth));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), QString::fromLatin1(*c.code));
        EXPECT_EQ(failure->message(), signInFailureMessage);
        EXPECT_EQ(failure->reason(), std::nullopt);
        // A refused callback must be stopped before the server is asked to redeem anything.
        EXPECT_EQ(requestsTo("POST", "/api/v1/account/desktop-auth/redeem"), 0u);
    }
    EXPECT_TRUE(m_browser->openedURLs.isEmpty());
}

TEST_F(DesktopAccountAuth, onlyAWebPageIsOpened)
{
    for (const char *page : {"not a url", "javascript:alert(1)", "file:///etc/passwd", "http://example.com/auth"}) {
        SCOPED_TRACE(page);
        const FakeJson start {{"state", "state-x"}, {"authorizationURL", page}, {"expiresAt", "2026-07-19T12:10:00Z"}};
        // Replaces the start answer, so the unusable page comes from the server. It has to be
        // refused before the browser sees it and before the wait begins.
        m_server.setAnswer("POST", "/api/v1/account/desktop-auth/start", FakeWebApiAnswer::success(start));
        const auto failure = awaitFailure<QuorvaneAPIError>(authenticate(m_auth));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), u"invalid_response"_s);
    }
    EXPECT_TRUE(m_browser->openedURLs.isEmpty());
    EXPECT_FALSE(m_auth.isWaitingForCallback());
}

TEST_F(DesktopAccountAuth, ignoresCallbacksThatAreNotForTheWaitingAttempt)
{
    // Nothing is waiting yet, so even a well-formed success is refused.
    EXPECT_FALSE(m_auth.handleCallbackURL(u"quorvane://auth/account?result=success&state=nobody"_s));
    QSignalSpy waiting(&m_auth, &DesktopAccountAuthService::waitingForCallbackChanged);
    AwaitedTask<QuorvaneAccountMeData> signIn(authenticate(m_auth));
    const QString state = awaitBrowser();
    EXPECT_TRUE(m_auth.isWaitingForCallback());
    EXPECT_EQ(stateOf(m_browser->openedURLs.front()), state);
    EXPECT_TRUE(m_browser->openedURLs.front().toString().startsWith(QString::fromStdString(m_server.origin())));

    // A foreign state is refused for an error result too; otherwise a stray link could end the
    // waiting attempt.
    EXPECT_FALSE(m_auth.handleCallbackURL(u"quorvane://auth/account?result=auth_error&state=forged"_s));
    EXPECT_TRUE(m_auth.isWaitingForCallback());
    EXPECT_TRUE(m_auth.handleCallbackURL(u"quorvane://auth/account?result=success&state="_s + state));
    // The wait is over as soon as the callback is accepted; redeeming goes on afterwards and is
    // collected by result().
    EXPECT_FALSE(m_auth.isWaitingForCallback());
    EXPECT_EQ(signIn.result().user.id, u"account-1"_s);
    // One change when the wait began and one when it ended. The forged callback added none.
    EXPECT_EQ(waiting.count(), 2);
    // A state works once: the same URL is refused after it has been used.
    EXPECT_FALSE(m_auth.handleCallbackURL(u"quorvane://auth/account?result=success&state="_s + state));
}

TEST_F(DesktopAccountAuth, endsWithoutACallback)
{
    // Here a missing code means that the attempt must end as a cancellation.
    struct Case {
        const char *name;
        std::function<void(CancellationToken &)> end;
        std::optional<const char *> code;
    };
    const Case cases[] = {
        {"the user gives up", [this](CancellationToken &) { m_auth.cancel(); }, std::nullopt},
        {"the caller cancels", [](CancellationToken &token) { token.cancel(); }, std::nullopt},
        {"time runs out",
            [this](CancellationToken &) {
                // Pins the limit on both sides: one unit before the timeout the attempt still
                // waits, and the next unit ends it.
                m_scheduler->advance(DesktopAccountAuthService::attemptTimeout - 1);
                EXPECT_TRUE(m_auth.isWaitingForCallback());
                m_scheduler->advance(1);
            },
            "desktop_auth_timed_out"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, awaitBrowser would return the previous case's state.
        m_browser->openedURLs.clear();
        CancellationToken token;
        // The attempt gets a copy of the token, so cancelling the local one must reach it through
        // state that the copies share.
        AwaitedTask<QuorvaneAccountMeData> signIn(authenticate(m_auth, token));
        const QString state = awaitBrowser();
        c.end(token);
        try {
            signIn.result();
            ADD_FAILURE() << "the sign-in succeeded";
        } catch (const std::exception &error) {
            EXPECT_EQ(QuorvaneUserFacingErrorCopy::isCancellationError(error), !c.code);
            if (c.code) {
                // The reference cast throws std::bad_cast for any other type, so an unexpected
                // error fails the test.
                EXPECT_EQ(dynamic_cast<const QuorvaneAPIError &>(error).code(), QString::fromLatin1(*c.code));
            }
        }
        EXPECT_FALSE(m_auth.isWaitingForCallback());
        EXPECT_FALSE(m_auth.handleCallbackURL(u"quorvane://auth/account?result=success&state="_s + state));
        // However the attempt ended, its timeout must be gone, or it could fire during a later
        // attempt.
        EXPECT_EQ(m_scheduler->pendingCount(), 0u);
    }
    EXPECT_EQ(requestsTo("POST", "/api/v1/account/desktop-auth/redeem"), 0u);
}

TEST_F(DesktopAccountAuth, aBrowserThatCannotOpenEndsTheAttempt)
{
    m_browser->canOpen = false;
    // The scheduler is never advanced here, so the failure has to come from the browser's answer
    // and not from the timeout.
    const auto failure = awaitFailure<QuorvaneAPIError>(authenticate(m_auth));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), u"desktop_auth_session_unavailable"_s);
    EXPECT_FALSE(m_auth.isWaitingForCallback());
}

TEST_F(DesktopAccountAuth, aNewerAttemptReplacesTheWaitingOne)
{
    AwaitedTask<QuorvaneAccountMeData> first(authenticate(m_auth));
    const QString firstState = awaitBrowser();
    AwaitedTask<QuorvaneAccountMeData> second(authenticate(m_auth));
    // awaitBrowser would be content with the first page; only the size shows that the second
    // attempt has opened its own.
    runEventLoopUntil([&] { return m_browser->openedURLs.size() == 2; });
    const QString secondState = stateOf(m_browser->openedURLs.back());
    // The replaced attempt ends as a cancellation, not as an error to show the user.
    EXPECT_THROW(first.result(), CancelledError);
    EXPECT_FALSE(m_auth.handleCallbackURL(u"quorvane://auth/account?result=success&state="_s + firstState));
    EXPECT_TRUE(m_auth.handleCallbackURL(u"quorvane://auth/account?result=success&state="_s + secondState));
    EXPECT_EQ(second.result().user.id, u"account-1"_s);
}

TEST_F(DesktopAccountAuth, aDestroyedServiceEndsItsAttempt)
{
    auto auth = std::make_unique<DesktopAccountAuthService>(m_browser, m_scheduler);
    AwaitedTask<QuorvaneAccountMeData> signIn(authenticate(*auth));
    // The service has to be destroyed in the middle of the wait, so the page must be open first.
    awaitBrowser();
    auth.reset();
    EXPECT_THROW(signIn.result(), CancelledError);
    // A timeout left in the shared scheduler would outlive the service it belongs to.
    EXPECT_EQ(m_scheduler->pendingCount(), 0u);
}

} // namespace
} // namespace quorvane::testing
