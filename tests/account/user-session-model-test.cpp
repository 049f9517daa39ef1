/*
 * Puts a session model through sign-in, link, sign-out, deletion, restore and launch against a
 * fake web API and a scripted website, then checks its status, error text, deleted account and
 * stored session. Most cases are rows of one table. For each row, start() seeds the store and
 * builds the model, arrange() sets up what goes wrong, run() fires one event, and the test body
 * compares the outcome with the row. The model, the fixture's store and the adjustable transport
 * are shared by these steps, so a change made after the model exists still reaches it. The tests
 * after the table cover what a row can't express, such as signal counts, telemetry order,
 * overlapping operations and a keyring that is locked at launch.
 */
#include "user-session-model-test-support.h"

#include "account/keychain/quorvane-keychain-account-session-error.h"
#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "keychain/keychain-error.h"
#include "ledger/streak/quorvane-streak-sync-status-store.h"
#include "reserved-loopback-port.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

using Kind = UserSessionStatus::Kind;

// The session state machine, one event per row, against the fake web API.

enum class Start {
    // Signed out; start() stores no session for it.
    SignedOut,
    /// Checking, with a live session of "account-1" stored.
    Checking,
    /// Checking, with nothing stored.
    CheckingWithoutSession,
    /// Checking, with a session of "account-1" the server no longer knows.
    CheckingWithDeadSession,
    /// Signed in as "account-1", its live session stored.
    SignedIn,
    /// Signed in as "account-2", its live session stored.
    SignedInAsOther,
};

// What goes wrong while the event runs, at most one thing per row. The website values script the
// browser step, the values for me, sign-out and delete replace the answer of one endpoint, and the
// last two change how requests reach the server.
enum class Arrange {
    Nothing,
    WebsiteCancels,
    WebsiteFails,
    MeAnswersDeleted,
    // Unlike the other failing answers, this one is a plain-text 502 rather than an error
    // envelope, so the model learns nothing about the account from it.
    MeAnswersUnreadable,
    SignOutUnavailable,
    SignOutAnswersDeleted,
    DeleteUnavailable,
    /// Nothing listens where the service should be.
    ServiceRefuses,
    /// The service takes the request and never answers it.
    ServiceNeverAnswers,
};

// Each value is one call on the model, made in run(). The provider is fixed by the event, which is
// why the error texts in the rows name Apple for sign-in and Google for linking.
enum class Event { Restore, SignInApple, LinkGoogle, SignOut, DeleteAccount };

// One row of the table, filled by position. The members from `account` on have defaults, so a row
// stops at the last one it needs but has to spell out those before it: "deleteAccount" passes
// nullptr for `account` and `errorText` to reach `deletedAccount`. Reordering the members would
// silently change the meaning of rows, as three of them are pointers that accept nullptr.
struct StateRow {
    const char *name;
    Start start;
    Arrange arrange;
    Event event;
    Kind expected;
    /// The account of the resulting status, if it carries one.
    const char *account = nullptr;
    // The exact sentence the user sees, in UTF-16 because it holds typographic apostrophes. Null
    // is an expectation too: the model must show no error.
    const char16_t *errorText = nullptr;
    // The account the model must report as deleted. Null means it must report none, which tells a
    // plain sign-out from one caused by a deletion.
    const char *deletedAccount = nullptr;
    // Whether the exception must reach the caller of the event. A failed deletion does this as
    // well as setting the error text; a failed sign-in, link or sign-out sets the text alone.
    bool throws = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StateRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const StateRow &row, std::ostream *os)
{
    *os << row.name;
}

/// Seconds a request waits for an answer that never comes: the transport's own deadline, short for the test's sake.
constexpr TimeInterval unansweredRequestDeadline = 0.2;

/// The real transport, with the service out of reach once a row says so: its requests go to a port where nothing
/// listens, or they wait in the fake server until a deadline short enough for a test has passed.
class ArrangedReach final : public QuorvaneAccountAPITransport {
public:
    enum class Reach { Served, Refused, NeverAnswered };

    explicit ArrangedReach(QNetworkAccessManager &network)
        : m_transport(network)
    {
    }

    // Takes the request by value so that its port or deadline can be changed before it is handed
    // on. This is a plain function, not a coroutine: `reach` is read at the moment of the call,
    // and a later change doesn't affect a request already under way.
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPITransportResponse> perform(
        QuorvaneAccountAPIRequest request, CancellationToken token) override
    {
        switch (reach) {
        case Reach::Served:
            break;
        case Reach::Refused:
            // Replaces the port alone; host, path and headers stay as the service built them, so
            // the failure comes from the connection and not from a malformed request.
            request.url.setPort(m_nobodyListens.port());
            break;
        case Reach::NeverAnswered:
            // Shortens the wait but doesn't cause it. The request still goes to the fake server,
            // which must be told to hold it, as arrange() does; otherwise it would be answered as
            // usual.
            request.timeout = unansweredRequestDeadline;
            break;
        }
        return m_transport.perform(std::move(request), std::move(token));
    }

    // Public and changeable because the transport is already inside the service when arrange()
    // picks the row's value.
    Reach reach = Reach::Served;

private:
    QuorvaneURLSessionAccountAPITransport m_transport;
    // Kept as a member so that the port stays reserved as long as requests can be sent to it.
    ReservedLoopbackPort m_nobodyListens;
};

class SessionStateMachine : public UserSessionModelFixture, public ::testing::WithParamInterface<StateRow> {
protected:
    // Builds the model in the row's starting status and brings the store in line with it. No event
    // has run yet, so a Checking model stays in Checking until run() calls it.
    std::unique_ptr<UserSessionModel> start(Start start)
    {
        // Added for each row, whatever its start, so that "account-2" is known to the server
        // before storeSignedIn() is asked for a session of it.
        m_server.addAccount(FakeWebApiAccount {"account-2", "Ana Ferreira", "ana@example.com"});
        switch (start) {
        case Start::SignedOut:
            return model(UserSessionStatus::signedOut());
        case Start::Checking:
            storeSignedIn();
            return model(UserSessionStatus::checking());
        case Start::CheckingWithoutSession:
            return model(UserSessionStatus::checking());
        // The cookie is made up here instead of coming from the server, so the server can't match
        // it to a session. The save is awaited, which puts the snapshot in the store before the
        // model exists.
        case Start::CheckingWithDeadSession: {
            QuorvaneAccountSessionSnapshot dead;
            dead.cookieHeader = u"quorvane_session=ended"_s;
            dead.accountID = u"account-1"_s;
            awaitTask(m_store->save(dead));
            return model(UserSessionStatus::checking());
        }
        case Start::SignedIn:
            // storeSignedIn() does two things at once: it stores the session and returns the
            // account for the status, so both name the same user.
            return model(UserSessionStatus::signedIn(storeSignedIn()));
        case Start::SignedInAsOther:
            return model(UserSessionStatus::signedIn(storeSignedIn("account-2")));
        }
        // Reached just for a value outside the enum, since each case above returns.
        return nullptr;
    }

    // Builds the service over the fixture's store and `m_reach`. The test keeps its own pointers
    // to both, which lets arrange() redirect the transport and the checks read the store
    // afterwards.
    std::unique_ptr<UserSessionModel> model(UserSessionStatus status)
    {
        return makeModelWith(std::move(status), serviceWith(m_store, m_reach));
    }

    // Has to run after start() and before run(): the model is then in place, and the event is the
    // first thing to meet the failure.
    void arrange(Arrange arrangement)
    {
        switch (arrangement) {
        case Arrange::Nothing:
            break;
        case Arrange::WebsiteCancels:
            m_website->answer = ScriptedWebsite::Answer::Cancel;
            break;
        case Arrange::WebsiteFails:
            m_website->answer = ScriptedWebsite::Answer::AuthError;
            break;
        case Arrange::MeAnswersDeleted:
            m_server.setAnswer("GET", "/api/v1/account/me", FakeWebApiAnswer::accountDeleted());
            break;
        case Arrange::MeAnswersUnreadable:
            m_server.setAnswer("GET", "/api/v1/account/me", FakeWebApiAnswer::raw(502, "bad gateway"));
            break;
        case Arrange::SignOutUnavailable:
            m_server.setAnswer(
                "POST", "/api/v1/account/sign-out", FakeWebApiAnswer::errorEnvelope(503, "unavailable", "try later"));
            break;
        case Arrange::SignOutAnswersDeleted:
            m_server.setAnswer("POST", "/api/v1/account/sign-out", FakeWebApiAnswer::accountDeleted());
            break;
        case Arrange::DeleteUnavailable:
            m_server.setAnswer(
                "DELETE", "/api/v1/account", FakeWebApiAnswer::errorEnvelope(503, "unavailable", "try later"));
            break;
        case Arrange::ServiceRefuses:
            m_reach->reach = ArrangedReach::Reach::Refused;
            break;
        case Arrange::ServiceNeverAnswers:
            // Both halves are needed. Holding the request keeps the answer from coming, and the
            // short deadline set through `reach` ends the wait after 0.2 seconds instead of the
            // transport's normal time.
            m_server.holdRequests("GET", "/api/v1/account/me");
            m_reach->reach = ArrangedReach::Reach::NeverAnswered;
            break;
        }
    }

    /// Runs the event; whether it threw.
    bool run(UserSessionModel &model, Event event)
    {
        // Turns an exception into a return value, so that the status and the store can still be
        // checked after a failed event. awaitTask() finishes the operation before returning, so
        // nothing of the event itself is pending afterwards.
        try {
            switch (event) {
            case Event::Restore:
                awaitTask(model.restoreSession());
                break;
            case Event::SignInApple:
                awaitTask(model.signIn(QuorvaneAccountProvider::Apple));
                break;
            case Event::LinkGoogle:
                awaitTask(model.linkIdentity(QuorvaneAccountProvider::Google));
                break;
            case Event::SignOut:
                awaitTask(model.signOut());
                break;
            case Event::DeleteAccount:
                awaitTask(model.deleteAccount());
                break;
            }
        } catch (const std::exception &) {
            return true;
        }
        return false;
    }

    // Initialized from `m_network`, a member of the fixture base, which is constructed before this
    // one.
    std::shared_ptr<ArrangedReach> m_reach = std::make_shared<ArrangedReach>(*m_network);
};

// Compares the whole visible outcome for each row, including what must be absent. A row that names
// no error, account or deletion therefore fails if the model reports one.
TEST_P(SessionStateMachine, eventLeadsToStatus)
{
    const StateRow &row = GetParam();
    const std::unique_ptr<UserSessionModel> model = start(row.start);
    arrange(row.arrange);
    const bool threw = run(*model, row.event);
    // Reports of the server reach the model on later turns of the event loop; let them arrive.
    awaitTask([]() -> QCoro::Task<> { co_await NextTurn {}; }());

    EXPECT_EQ(model->status().kind(), row.expected) << userSessionStatusName(model->status().kind()).toStdString();
    // A row without an account demands that the model has none. "signInIgnoredWhileChecking"
    // relies on this: a session of "account-1" is stored, yet the model must not name that account
    // before it is confirmed.
    if (row.account) {
        // Stops the test here when there is no account, since the next line dereferences it.
        ASSERT_TRUE(model->currentAccount());
        EXPECT_EQ(model->currentAccount()->user.id, QString::fromLatin1(row.account));
    } else {
        EXPECT_FALSE(model->currentAccount());
    }
    EXPECT_EQ(model->errorMessage(), row.errorText ? std::optional(QString::fromUtf16(row.errorText)) : std::nullopt);
    EXPECT_EQ(model->deletedAccountID(),
        row.deletedAccount ? std::optional(QString::fromLatin1(row.deletedAccount)) : std::nullopt);
    EXPECT_EQ(threw, row.throws);
    // The store agrees with the status: a signed-out model keeps no session of anyone.
    if (row.expected == Kind::SignedOut && row.start != Start::SignedOut) {
        EXPECT_EQ(stored().accountID, std::nullopt);
    }
    // The account shown must also be the one stored, with a cookie. For
    // "cancelledSignInKeepsSignedInUser" this means "account-2" is still in the store, not just on
    // screen.
    if (row.account) {
        EXPECT_EQ(stored().accountID, QString::fromLatin1(row.account));
        EXPECT_TRUE(stored().cookieHeader);
    }
}

// The last argument makes each row's name part of its test name, so names must be unique and hold
// just letters, digits or underscores. Rows are best read in pairs: a cancelled website step
// leaves the status as it was without a word, while a failed one leaves the same status and adds a
// sentence.
INSTANTIATE_TEST_SUITE_P(Rows, SessionStateMachine,
    ::testing::Values(StateRow {"restoreConfirmsStoredSession", Start::Checking, Arrange::Nothing, Event::Restore,
                          Kind::SignedIn, "account-1"},
        StateRow {
            "restoreWithoutSession", Start::CheckingWithoutSession, Arrange::Nothing, Event::Restore, Kind::SignedOut},
        StateRow {"restoreOfSessionServerForgot", Start::CheckingWithDeadSession, Arrange::Nothing, Event::Restore,
            Kind::SignedOut},
        StateRow {"restoreOfDeletedAccount", Start::Checking, Arrange::MeAnswersDeleted, Event::Restore,
            Kind::SignedOut, nullptr, nullptr, "account-1"},
        StateRow {"restoreKeepsAccountWhenServerUnreadable", Start::Checking, Arrange::MeAnswersUnreadable,
            Event::Restore, Kind::SignedIn, "account-1"},
        StateRow {"restoreKeepsAccountWhenServiceRefuses", Start::Checking, Arrange::ServiceRefuses, Event::Restore,
            Kind::SignedIn, "account-1"},
        StateRow {"restoreKeepsAccountWhenServiceNeverAnswers", Start::Checking, Arrange::ServiceNeverAnswers,
            Event::Restore, Kind::SignedIn, "account-1"},
        StateRow {
            "signInFromSignedOut", Start::SignedOut, Arrange::Nothing, Event::SignInApple, Kind::SignedIn, "account-1"},
        StateRow {"signInReplacesSignedInUser", Start::SignedInAsOther, Arrange::Nothing, Event::SignInApple,
            Kind::SignedIn, "account-1"},
        StateRow {"cancelledSignInFromSignedOut", Start::SignedOut, Arrange::WebsiteCancels, Event::SignInApple,
            Kind::SignedOut},
        StateRow {"failedSignInFromSignedOut", Start::SignedOut, Arrange::WebsiteFails, Event::SignInApple,
            Kind::SignedOut, nullptr, u"Couldn’t sign in with Apple. Try again."},
        StateRow {"failedSignInKeepsSignedInUser", Start::SignedInAsOther, Arrange::WebsiteFails, Event::SignInApple,
            Kind::SignedIn, "account-2", u"Couldn’t sign in with Apple. Try again."},
        StateRow {"cancelledSignInKeepsSignedInUser", Start::SignedInAsOther, Arrange::WebsiteCancels,
            Event::SignInApple, Kind::SignedIn, "account-2"},
        StateRow {"signInIgnoredWhileChecking", Start::Checking, Arrange::Nothing, Event::SignInApple, Kind::Checking},
        StateRow {
            "linkAddsProvider", Start::SignedIn, Arrange::Nothing, Event::LinkGoogle, Kind::SignedIn, "account-1"},
        StateRow {"cancelledLinkIsSilent", Start::SignedIn, Arrange::WebsiteCancels, Event::LinkGoogle, Kind::SignedIn,
            "account-1"},
        StateRow {"failedLinkShowsCopy", Start::SignedIn, Arrange::WebsiteFails, Event::LinkGoogle, Kind::SignedIn,
            "account-1", u"Couldn’t connect Google. Try again."},
        StateRow {"linkIgnoredWhileSignedOut", Start::SignedOut, Arrange::Nothing, Event::LinkGoogle, Kind::SignedOut},
        StateRow {"signOut", Start::SignedIn, Arrange::Nothing, Event::SignOut, Kind::SignedOut},
        StateRow {"failedSignOutStaysSignedIn", Start::SignedIn, Arrange::SignOutUnavailable, Event::SignOut,
            Kind::SignedIn, "account-1", u"Couldn’t sign out. Try again."},
        StateRow {"signOutAnsweredDeleted", Start::SignedIn, Arrange::SignOutAnswersDeleted, Event::SignOut,
            Kind::SignedOut, nullptr, nullptr, "account-1"},
        StateRow {"signOutIgnoredWhileSignedOut", Start::SignedOut, Arrange::Nothing, Event::SignOut, Kind::SignedOut},
        StateRow {"deleteAccount", Start::SignedIn, Arrange::Nothing, Event::DeleteAccount, Kind::SignedOut, nullptr,
            nullptr, "account-1"},
        StateRow {"failedDeletionStaysSignedIn", Start::SignedIn, Arrange::DeleteUnavailable, Event::DeleteAccount,
            Kind::SignedIn, "account-1", u"Deletion couldn’t be confirmed. Try signing in to check your account.",
            nullptr, true},
        StateRow {"deletionIgnoredWhileSignedOut", Start::SignedOut, Arrange::Nothing, Event::DeleteAccount,
            Kind::SignedOut}),
    [](const auto &info) { return std::string(info.param.name); });

// Details of the transitions.

class UserSessionModelTest : public UserSessionModelFixture { };

// Calls no operation, so it pins what is shown before launch preparation or a restore has run.
TEST_F(UserSessionModelTest, freshProductionModelChecksWithNothingShown)
{
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::checking());
    EXPECT_EQ(model->status(), UserSessionStatus::checking());
    EXPECT_FALSE(model->isSignedIn());
    EXPECT_EQ(model->xpProjectionSyncState(), AccountXPProjectionSyncState::idle());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(model->streakSyncStatusText(), u"Streak not synced with server yet"_s);
}

TEST_F(UserSessionModelTest, statusesCompareByCaseAndPayload)
{
    const QuorvaneAccountMeData a = accountNamed(u"account-1"_s);
    const QuorvaneAccountMeData b = accountNamed(u"account-2"_s);
    // Same kind and account, different provider. The next two comparisons vary the kind and then
    // the account, so each part of the payload is tested alone.
    EXPECT_NE(UserSessionStatus::linking(QuorvaneAccountProvider::Apple, a),
        UserSessionStatus::linking(QuorvaneAccountProvider::Google, a));
    EXPECT_NE(UserSessionStatus::signedIn(a), UserSessionStatus::signingOut(a));
    EXPECT_NE(UserSessionStatus::signedIn(a), UserSessionStatus::signedIn(b));
    EXPECT_EQ(UserSessionStatus::checking(), UserSessionStatus::checking());
    // A model that is signing out, deleting or linking still counts as signed in, because its
    // status carries an account. Signing in and checking carry none, so there is no current user
    // either.
    const struct {
        UserSessionStatus status;
        bool isSignedIn;
    } cases[] = {{UserSessionStatus::signingOut(a), true}, {UserSessionStatus::deleting(a), true},
        {UserSessionStatus::linking(QuorvaneAccountProvider::Google, a), true},
        {UserSessionStatus::signingIn(QuorvaneAccountProvider::Apple), false}, {UserSessionStatus::checking(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(userSessionStatusName(c.status.kind()).toStdString());
        const std::unique_ptr<UserSessionModel> model = makeModel(c.status);
        EXPECT_EQ(model->isSignedIn(), c.isSignedIn);
        EXPECT_EQ(model->currentUser().has_value(), c.isSignedIn);
    }
}

TEST_F(UserSessionModelTest, signInRecordsProviderAndTelemetryOnce)
{
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedOut());
    QSignalSpy statusChanges(model.get(), &UserSessionModel::statusChanged);
    awaitTask(model->signIn(QuorvaneAccountProvider::Google));
    ASSERT_EQ(model->status().kind(), Kind::SignedIn);
    // signingIn(google), then signedIn.
    EXPECT_EQ(statusChanges.count(), 2);
    EXPECT_EQ(model->accountProviderPreferenceStore().lastUsedProvider(), QuorvaneAccountProvider::Google);
    // Other kinds of record may lie in between, so the whole list is searched and the identifying
    // ones counted; a second one would mean the user was identified twice for one sign-in.
    int identified = 0;
    for (const QuorvaneTelemetryRecord &record : m_recorder->records()) {
        if (const auto *identify = std::get_if<QuorvaneTelemetryRecord::Identified>(&record.payload)) {
            EXPECT_EQ(identify->userID, u"account-1"_s);
            ++identified;
        }
    }
    EXPECT_EQ(identified, 1);
    EXPECT_EQ(m_website->runCount, 1);
}

// The deletion is published from inside the website step, so it arrives while the link is still
// waiting. The website then answers normally, and that late success must neither sign the user
// back in nor leave an error.
TEST_F(UserSessionModelTest, aNewerOperationMakesAnOlderResultObsolete)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    // While the user is in the browser linking Google, the server reports the account deleted.
    m_website->beforeAnswer = [&] { m_deletionEvents.publish(u"account-1"_s); };
    awaitTask(model->linkIdentity(QuorvaneAccountProvider::Google));
    // The deletion is handled on later turns of the event loop, so it may not be finished when
    // linkIdentity() returns.
    runEventLoopUntil([&] { return model->status().kind() == Kind::SignedOut; });
    EXPECT_EQ(model->deletedAccountID(), u"account-1"_s);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(UserSessionModelTest, successfulSignOutCapturesOneEventThenResets)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    // Stored before the sign-out so that the request can carry it; the end of the test looks for
    // this "ab12" in the body sent.
    pushTokenDefaults(m_defaults.defaults()).set(pushTokenDefaultsKey.toString(), DefaultsValue::string(u"ab12"_s));
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    awaitTask(model->signOut());
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_TRUE(model->completedExplicitSignOut());
    const QList<QuorvaneTelemetryRecord> records = m_recorder->records();
    // Guards the index below: with fewer than two records, size() - 2 would be negative.
    ASSERT_GE(records.size(), 2);
    // Order matters here: the sign-out event must be second to last and the reset last. With five
    // records that is index 3 for the event and index 4 for the reset. A reset first would detach
    // the event from the user who signed out.
    const auto *captured = std::get_if<QuorvaneTelemetryRecord::Captured>(&records.at(records.size() - 2).payload);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->event.name, QuorvaneTelemetryEventName::UserSignedOut);
    EXPECT_TRUE(std::holds_alternative<QuorvaneTelemetryRecord::Reset>(records.back().payload));
    const FakeJson device = m_server.requests().back().json().at("pushNotificationDevice");
    EXPECT_EQ(device, (FakeJson {{"platform", "desktop"}, {"environment", "production"}, {"token", "ab12"}}));
}

TEST_F(UserSessionModelTest, expiredSessionHandlingMatchesTheAccount)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::signedIn(account));
    // An expiry that names another account is stale news, so both the status and the stored
    // session of "account-1" must survive it.
    awaitTask(model->handleExpiredSession(u"account-2"_s));
    EXPECT_EQ(model->status(), UserSessionStatus::signedIn(account));
    EXPECT_TRUE(stored().cookieHeader);

    // Without a name the expiry applies to whoever is signed in. The single telemetry reset
    // counted below covers both calls, so the ignored one caused none.
    awaitTask(model->handleExpiredSession(std::nullopt));
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_EQ(stored().cookieHeader, std::nullopt);
    EXPECT_EQ(telemetryResetCount(), 1);
}

// The expiry names "account-1", but the store already holds a session of "account-2". The model
// must leave that session alone and show its account, without a call to restoreSession().
TEST_F(UserSessionModelTest, expiredSessionWhileCheckingShowsTheSessionStoredMeanwhile)
{
    m_server.addAccount(FakeWebApiAccount {"account-2", "Ana Ferreira", "ana@example.com"});
    const QuorvaneAccountMeData other = storeSignedIn("account-2");
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::checking());
    awaitTask(model->handleExpiredSession(u"account-1"_s));
    EXPECT_EQ(model->status(), UserSessionStatus::signedIn(other));
    EXPECT_EQ(stored().accountID, u"account-2"_s);
}

/// A session store whose installation check fails until it is unlocked, as a locked keyring does.
class LockedKeyringStore final : public QuorvaneAccountSessionStore {
public:
    // Loading, saving and clearing ignore `isLocked`; the installation check alone looks at it.
    // That lets the test store a session before the first, failing launch.
    [[nodiscard]] QCoro::Task<QuorvaneAccountSessionSnapshot> load() override { return m_inner.load(); }
    [[nodiscard]] QCoro::Task<> save(QuorvaneAccountSessionSnapshot snapshot) override
    {
        return m_inner.save(std::move(snapshot));
    }
    [[nodiscard]] QCoro::Task<bool> saveIfCurrent(
        QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected) override
    {
        return m_inner.saveIfCurrent(std::move(replacement), std::move(expected));
    }
    [[nodiscard]] QCoro::Task<> clear() override { return m_inner.clear(); }
    [[nodiscard]] QCoro::Task<bool> reconcileInstallation(std::reference_wrapper<UserDefaults> defaults,
        QString versionKey, QString fingerprintKey, std::optional<QString> expectedUpdateVersionKey, QString version,
        QString fingerprint) override
    {
        // Counted before the lock is looked at, so refused attempts are included.
        ++reconcileCount;
        if (isLocked)
            throw QuorvaneKeychainAccountSessionError::unhandledStatus(
                KeychainError(KeychainError::Case::AccessDenied, 2));
        // Runs the base class's check on this object, not on `m_inner`.
        return QuorvaneAccountSessionStore::reconcileInstallation(defaults, std::move(versionKey),
            std::move(fingerprintKey), std::move(expectedUpdateVersionKey), std::move(version), std::move(fingerprint));
    }

    bool isLocked = true;
    int reconcileCount = 0;

private:
    QuorvaneInMemoryAccountSessionStore m_inner;
};

TEST_F(UserSessionModelTest, lockedKeyringAtLaunchShowsItsOwnSentenceAndCanBeRetried)
{
    const auto keyring = std::make_shared<LockedKeyringStore>();
    QuorvaneAccountSessionSnapshot session;
    // Created on the server, unlike a made-up cookie, so the restore after unlocking can be
    // confirmed.
    session.cookieHeader = QString::fromStdString(m_server.createSession("account-1"));
    session.accountID = u"account-1"_s;
    awaitTask(keyring->save(session));
    const std::unique_ptr<UserSessionModel> model = makeModelWith(UserSessionStatus::checking(), serviceWith(keyring));

    // The locked keyring comes back as false, not as an exception. The model shows signed out with
    // a sentence of its own, but the stored session is kept, which is what makes the retry below
    // end in SignedIn.
    EXPECT_FALSE(awaitTask(model->prepareLaunch()));
    EXPECT_FALSE(model->didPrepareLaunch());
    EXPECT_EQ(model->status(), UserSessionStatus::signedOut());
    EXPECT_EQ(model->errorMessage(), u"Quorvane couldn’t open your keyring. Unlock it and try again."_s);
    EXPECT_TRUE(model->canRetryLaunch());

    keyring->isLocked = false;
    // Created after the failed launch so that it counts the retry alone: one change, from
    // retryable to not.
    QSignalSpy retryChanges(model.get(), &UserSessionModel::canRetryLaunchChanged);
    // Prepares the launch again and then restores the session. There is no task to await here, so
    // the test turns the event loop until the status settles.
    model->retryLaunch();
    runEventLoopUntil([&] { return model->status().kind() == Kind::SignedIn; });
    EXPECT_TRUE(model->didPrepareLaunch());
    EXPECT_TRUE(model->didAttemptRestore());
    EXPECT_FALSE(model->canRetryLaunch());
    EXPECT_EQ(retryChanges.count(), 1);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(model->currentAccount()->user.id, u"account-1"_s);

    // Prepared once, the launch is not prepared again.
    EXPECT_TRUE(awaitTask(model->prepareLaunch()));
    // One refused attempt and one that succeeded. The prepareLaunch() call just above answered
    // true without a third check.
    EXPECT_EQ(keyring->reconcileCount, 2);
}

TEST_F(UserSessionModelTest, launchPreparationWritesTheInstallationMarkers)
{
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::checking());
    EXPECT_TRUE(awaitTask(model->prepareLaunch()));
    EXPECT_EQ(m_defaults.defaults().string(UserSessionModel::installationVersionKey.toString()), u"7"_s);
    EXPECT_EQ(m_defaults.defaults().string(UserSessionModel::installationFingerprintKey.toString()),
        u"/usr/bin/quorvane#ab"_s);
}

TEST_F(UserSessionModelTest, restoreOutcomeIsDroppedOnceAnotherOperationMovedOn)
{
    const QuorvaneAccountMeData account = storeSignedIn();
    const std::unique_ptr<UserSessionModel> model = makeModel(UserSessionStatus::checking());
    m_server.holdRequests("GET", "/api/v1/account/me");
    // Started but not awaited, so that it can overlap with the deletion report below.
    AwaitedTask<void> restore(model->restoreSession());
    // Waits until the restore's request has reached the server. Otherwise the deletion report
    // could come before the restore was truly under way, and nothing would be overtaken.
    runEventLoopUntil([&] { return m_server.heldRequestCount() == 1; });
    AwaitedTask<void> deletion(model->handleServerAccountDeletion(std::nullopt));
    // Has to come before result(): the restore can't finish while its answer is held.
    m_server.releaseHeldRequests();
    restore.result();
    deletion.result();
    // The deletion report named no account, so it left the stored session of "account-1" alone and changed nothing;
    // the restore it overtook changed nothing either.
    EXPECT_EQ(model->status(), UserSessionStatus::checking());
    EXPECT_EQ(stored().accountID, u"account-1"_s);
    // The account itself isn't compared in this test; the call was needed for the session it
    // stores.
    static_cast<void>(account);
}

} // namespace
} // namespace quorvane::testing
