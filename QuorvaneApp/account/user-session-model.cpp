/*
 * Holds who is signed in and runs the flows that change it: launch, restore, sign-in, linking,
 * sign-out and deletion, plus background uploads. A flow is a coroutine that usually sets a
 * transitional status, awaits the account service and then writes the outcome. During a wait the
 * model may be destroyed or another flow may start, so flows check a QPointer, and those that
 * change the account take a number from the lifecycle object and write only while it is current.
 * Failures are kept as exception pointers and sorted by API code, with separate handlers for a
 * deleted account and an ended session.
 */
#include "user-session-model.h"

#include "account/account-logging.h"
#include "account/lifecycle/user-session-lifecycle.h"
#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "account/push-token-defaults.h"
#include "account/session/quorvane-in-memory-account-session-store.h"
#include "defaults/user-defaults.h"
#include "foundation/logging.h"
#include "foundation/system-clock.h"
#include "ledger/streak/quorvane-streak-sync-status-store.h"
#include "telemetry/account-sign-in-telemetry.h"
#include "telemetry/hub/quorvane-telemetry.h"
#include "user-session-model-support.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

using Kind = UserSessionStatus::Kind;

/// What `read` takes from a failure of type `Failure`; none for any other failure.
template <typename Failure, typename Read>
std::optional<QString> readFailure(const std::exception_ptr &failure, Read read)
{
    // The type behind an exception_ptr shows only when it is thrown again. A null pointer skips
    // the throw and ends in nullopt, as does a failure of another type.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Failure &error) {
        return read(error);
    } catch (...) {
        // Another kind of failure has nothing of this kind to read.
    }
    return std::nullopt;
}

/// The code of a web API error, none for any other failure.
std::optional<QString> apiErrorCode(const std::exception_ptr &failure)
{
    return readFailure<QuorvaneAPIError>(failure, [](const QuorvaneAPIError &error) { return error.code(); });
}

std::optional<QString> apiErrorMessage(const std::exception_ptr &failure)
{
    return readFailure<QuorvaneAPIError>(failure, [](const QuorvaneAPIError &error) { return error.message(); });
}

/// The code for a log line; a foreign failure is logged as such.
QString failureCode(const std::exception_ptr &failure)
{
    // Reads the code of an Error or of a type derived from it; a null pointer gives "unknown" as
    // well.
    return readFailure<Error>(failure, [](const Error &error) { return error.code(); }).value_or(u"unknown"_s);
}

/// What an awaited call gave: its value, or the failure it threw, which the caller inspects before it decides.
template <typename T> struct Attempt {
    // Exactly one of the two is set once attempt returns, so a caller that finds no value may use
    // failure without a null check.
    std::optional<T> value;
    std::exception_ptr failure;
};

/// Awaits what `call` starts. The call itself runs inside the catch too: a function may throw before it hands back
/// its task. `call` runs before the first suspension, so it may refer to the caller's locals.
template <typename Call>
auto attempt(Call call) -> QCoro::Task<Attempt<typename std::invoke_result_t<Call>::value_type>>
{
    Attempt<typename std::invoke_result_t<Call>::value_type> outcome;
    try {
        // call is a parameter held by value, so the lambda and what it captured by value live in
        // this coroutine's frame until the awaited task ends.
        outcome.value = co_await call();
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

/// The failure an awaited call threw, or none, for a call whose answer is not needed.
struct Outcome {
    std::exception_ptr failure;
};

// Works like attempt but drops the value: a null failure means the call succeeded.
template <typename Call> QCoro::Task<Outcome> failureOf(Call call)
{
    Outcome outcome;
    try {
        co_await call();
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// A failure that is not a web API error matches no code, so the caller falls through to its
// general handling.
bool hasAPIErrorCode(const std::exception_ptr &failure, QStringView code)
{
    const std::optional<QString> actual = apiErrorCode(failure);
    return actual && *actual == code;
}

bool isCancellation(const std::exception_ptr &failure)
{
    return QuorvaneUserFacingErrorCopy::isCancellationError(failure);
}

QString errorCopy(const std::exception_ptr &failure, const QuorvaneErrorOperation &operation)
{
    return QuorvaneUserFacingErrorCopy::message(failure, operation);
}

std::shared_ptr<const Clock> clockOrSystem(std::shared_ptr<const Clock> clock)
{
    return clock ? std::move(clock) : std::make_shared<SystemClock>();
}

} // namespace

void UserSessionModel::DeletionHandlingCompletion::finish()
{
    // The flag is set before anyone is resumed, and the list is taken out first, since a resumed
    // coroutine may run straight away and touch this object or let go of it; the loop then works
    // on a local list alone.
    m_isFinished = true;
    const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
    for (const std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

// Takes over the parts handed in and fills the gaps: the system clock, telemetry of its own whose
// callback answers false, its own deletion events and the current installation. Members are
// initialised in the order the class declares them, so m_clock has to stay ahead of
// m_accountProviderPreferenceStore, and m_ownTelemetry ahead of m_telemetry, which read them.
UserSessionModel::UserSessionModel(UserSessionStatus status, QuorvaneAccountService service,
    UserDefaults &launchDefaults, DesktopAccountAuthService *desktopAuthService, bool skipsSessionRestore,
    UserSessionModelDependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_launchDefaults(launchDefaults)
    , m_clock(clockOrSystem(std::move(dependencies.clock)))
    , m_accountProviderPreferenceStore(launchDefaults, m_clock)
    , m_desktopAuthService(desktopAuthService)
    , m_skipsSessionRestore(skipsSessionRestore)
    , m_userSessionLifecycle(new QuorvaneUserSessionLifecycle(this))
    , m_ownTelemetry(dependencies.telemetry ? nullptr : std::make_unique<QuorvaneTelemetry>([] { return false; }))
    , m_telemetry(dependencies.telemetry ? dependencies.telemetry : m_ownTelemetry.get())
    , m_deletionEvents(dependencies.deletionEvents ? dependencies.deletionEvents : &m_ownDeletionEvents)
    , m_installation(dependencies.installation ? *dependencies.installation : InstallationIdentity::current())
    , m_launchMode(std::move(dependencies.launchMode))
    , m_status(std::move(status))
{
    assertMainThread();
    // As its Qt parent, the model now owns the service and deletes it with itself.
    if (desktopAuthService)
        desktopAuthService->setParent(this);
    // Written straight to the field, for no user and without a signal: nothing can be connected
    // yet.
    m_streakSyncStatusText = QuorvaneStreakSyncStatusStore::statusText(now(), std::nullopt, launchDefaults);
    startObservingAccountDeletion();
}

UserSessionModel::~UserSessionModel()
{
    // Cancelling the lifetime reaches running operations through the tokens that operationToken
    // linked to it; code that resumes after the destruction finds its QPointer null.
    m_retryLaunchToken.cancel();
    m_lifetime.cancel();
}

std::unique_ptr<UserSessionModel> UserSessionModel::previewInit(
    UserDefaults &defaults, UserSessionModelDependencies dependencies)
{
    // The service is made before dependencies is moved into the model, since it reads the origin
    // and the launch mode from there.
    QuorvaneAccountService service = makePreviewAccountService(dependencies.previewAPIOrigin, dependencies.launchMode);
    // With skipsSessionRestore true, runRetryLaunch does not look for a stored session that would
    // replace the made-up account.
    return std::make_unique<UserSessionModel>(UserSessionStatus::signedIn(previewAccount()), std::move(service),
        defaults, nullptr, true, std::move(dependencies));
}

std::unique_ptr<UserSessionModel> UserSessionModel::previewInit(UserDefaults &defaults)
{
    return previewInit(defaults, UserSessionModelDependencies());
}

std::unique_ptr<UserSessionModel> UserSessionModel::signedOutPreviewInit(UserDefaults &defaults)
{
    return signedOutPreviewInit(defaults, UserSessionModelDependencies());
}

std::unique_ptr<UserSessionModel> UserSessionModel::signedOutPreviewInit(
    UserDefaults &defaults, UserSessionModelDependencies dependencies)
{
    QuorvaneAccountService service = makePreviewAccountService(dependencies.previewAPIOrigin, dependencies.launchMode);
    return std::make_unique<UserSessionModel>(
        UserSessionStatus::signedOut(), std::move(service), defaults, nullptr, true, std::move(dependencies));
}

QuorvaneAccountMeData UserSessionModel::previewAccount()
{
    // 2025-07-31 16:00:00 UTC.
    const Date createdAt = Date::fromUnixSeconds(1'753'977'600.0);
    QuorvaneAccountMeData account;
    account.user.id = u"usr_preview"_s;
    account.user.name = u"Robin Hale"_s;
    account.user.email = u"robin@example.com"_s;
    account.user.emailVerified = true;
    // No picture: a preview, and every test that signs in this way, reaches no server beyond this computer.
    account.user.createdAt = createdAt;
    account.createdAt = createdAt;
    account.isNewUser = false;
    account.sessionProvider = QuorvaneAccountProvider::Apple;
    return account;
}

// State.

const UserSessionStatus &UserSessionModel::status() const
{
    assertMainThread();
    return m_status;
}

const std::optional<QString> &UserSessionModel::errorMessage() const
{
    assertMainThread();
    return m_errorMessage;
}

// No message and an empty one read the same here; errorMessage() tells them apart.
QString UserSessionModel::errorMessageText() const
{
    assertMainThread();
    return m_errorMessage.value_or(QString());
}

QString UserSessionModel::streakSyncStatusText() const
{
    assertMainThread();
    return m_streakSyncStatusText;
}

AccountXPProjectionSyncState UserSessionModel::xpProjectionSyncState() const
{
    assertMainThread();
    return m_xpProjectionSyncState;
}

std::optional<QuorvaneAccountMeData> UserSessionModel::currentAccount() const
{
    assertMainThread();
    return m_status.account();
}

// Goes by the account the status holds, not by its kind, so it can also be true while a flow runs
// on that account.
bool UserSessionModel::isSignedIn() const
{
    assertMainThread();
    return m_status.account().has_value();
}

std::optional<QuorvaneAccountUser> UserSessionModel::currentUser() const
{
    assertMainThread();
    if (!m_status.account())
        return std::nullopt;
    return m_status.account()->user;
}

const QuorvaneAccountService &UserSessionModel::service() const
{
    return m_service;
}

DesktopAccountAuthService *UserSessionModel::desktopAuthService() const
{
    return m_desktopAuthService.data();
}

const QuorvaneAccountProviderPreferenceStore &UserSessionModel::accountProviderPreferenceStore() const
{
    return m_accountProviderPreferenceStore;
}

bool UserSessionModel::skipsSessionRestore() const
{
    return m_skipsSessionRestore;
}

bool UserSessionModel::canRetryLaunch() const
{
    assertMainThread();
    return m_canRetryLaunch;
}

QString UserSessionModel::bundleVersion() const
{
    return m_installation.version;
}

QString UserSessionModel::installationFingerprint() const
{
    return m_installation.fingerprint;
}

bool UserSessionModel::didAttemptRestore() const
{
    assertMainThread();
    return m_didAttemptRestore;
}

// Lets a caller that does its own restore claim the attempt; runRetryLaunch then leaves the
// restore out.
void UserSessionModel::markRestoreAttempted()
{
    assertMainThread();
    m_didAttemptRestore = true;
}

bool UserSessionModel::didPrepareLaunch() const
{
    assertMainThread();
    return m_didPrepareLaunch;
}

// True from a successful signOut until the next signOut starts or someone resets it; an expired
// session or a deletion does not set it.
bool UserSessionModel::completedExplicitSignOut() const
{
    assertMainThread();
    return m_completedExplicitSignOut;
}

void UserSessionModel::resetCompletedExplicitSignOut()
{
    assertMainThread();
    m_completedExplicitSignOut = false;
}

// Set both by deleteAccount and by a deletion the server reported, before the status turns signed
// out, so a listener of statusChanged can read it already.
const std::optional<QString> &UserSessionModel::deletedAccountID() const
{
    assertMainThread();
    return m_deletedAccountID;
}

void UserSessionModel::resetDeletedAccountID()
{
    assertMainThread();
    m_deletedAccountID.reset();
}

// The gate for background traffic. It is asked before a request and again after, because the
// account, the status or the token may have changed during the wait. Signing out is ruled out by
// kind, since that status is made with the account.
bool UserSessionModel::canSync(const QString &userID, const CancellationToken &token) const
{
    assertMainThread();
    return m_status.kind() != Kind::SigningOut && !token.isCancelled() && m_status.account()
        && m_status.account()->user.id == userID;
}

void UserSessionModel::refreshStreakSyncStatusText()
{
    assertMainThread();
    setStreakSyncStatusText(QuorvaneStreakSyncStatusStore::statusText(now(), currentUserID(), m_launchDefaults));
}

// Writers.

void UserSessionModel::setStatus(UserSessionStatus status)
{
    // An equal status stops here: no log line, no signal and no reset of the upload state.
    if (status == m_status)
        return;
    const std::optional<QString> previousUserID = m_status.accountUserID();
    const Kind previousKind = m_status.kind();
    m_status = std::move(status);
    // An upload state belongs to the account it was made for; another account, or none, starts from idle.
    if (m_status.accountUserID() != previousUserID)
        setXPProjectionSyncState(AccountXPProjectionSyncState::idle());
    logInfo(lcAccount(), "session_status_changed",
        {{"from", userSessionStatusName(previousKind)}, {"to", userSessionStatusName(m_status.kind())}});
    // Emitted last, so listeners find the new account together with an upload state that fits it.
    Q_EMIT statusChanged();
}

void UserSessionModel::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void UserSessionModel::setStreakSyncStatusText(QString text)
{
    if (text == m_streakSyncStatusText)
        return;
    m_streakSyncStatusText = std::move(text);
    Q_EMIT streakSyncStatusTextChanged();
}

void UserSessionModel::setXPProjectionSyncState(AccountXPProjectionSyncState state)
{
    if (state == m_xpProjectionSyncState)
        return;
    m_xpProjectionSyncState = std::move(state);
    Q_EMIT xpProjectionSyncStateChanged();
}

void UserSessionModel::setCanRetryLaunch(bool canRetry)
{
    if (canRetry == m_canRetryLaunch)
        return;
    m_canRetryLaunch = canRetry;
    Q_EMIT canRetryLaunchChanged();
}

std::optional<QString> UserSessionModel::currentUserID() const
{
    return m_status.accountUserID();
}

Date UserSessionModel::now() const
{
    return m_clock->now();
}

QuorvaneTelemetry &UserSessionModel::telemetry() const
{
    return *m_telemetry;
}

CancellationToken UserSessionModel::operationToken(
    const CancellationToken &callerToken, std::vector<CancellationToken::Subscription> &links) const
{
    // Copies of a token share one state: cancelling the copy a callback holds cancels the one
    // returned. The caller keeps links for as long as the operation runs, because the
    // subscriptions live in it.
    CancellationToken operation;
    links.push_back(callerToken.onCancel([operation] { operation.cancel(); }));
    links.push_back(m_lifetime.onCancel([operation] { operation.cancel(); }));
    return operation;
}

// Launch.

QCoro::Task<bool> UserSessionModel::prepareLaunch(CancellationToken token)
{
    assertMainThread();
    // Success is remembered, failure is not: after a failure the next call runs the whole
    // reconciliation again.
    if (m_didPrepareLaunch)
        co_return true;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    // The call works on a copy in the coroutine's frame, which stays usable when the model and its
    // m_service are gone.
    const QuorvaneAccountService service = m_service;
    const auto [failure] = co_await failureOf([&] {
        return service.reconcileInstallation(m_launchDefaults, installationVersionKey.toString(),
            installationFingerprintKey.toString(), expectedUpdateVersionKey.toString(), m_installation.version,
            m_installation.fingerprint);
    });
    if (!self)
        co_return false;
    if (!failure) {
        m_didPrepareLaunch = true;
        setCanRetryLaunch(false);
        co_return true;
    }
    // A locked or missing keyring explains itself through the copy; either way the user can try again.
    logWarning(lcAccount(), "launch_preparation_failed", {{"code", failureCode(failure)}});
    setStatus(UserSessionStatus::signedOut());
    setErrorMessage(errorCopy(failure, QuorvaneErrorOperation::SyncProgress));
    setCanRetryLaunch(true);
    co_return false;
}

QCoro::Task<> UserSessionModel::restoreSession(CancellationToken token)
{
    assertMainThread();
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    // Read before the status turns to checking, which replaces the one that holds the account;
    // restore gets it as the account already known.
    const std::optional<QuorvaneAccountMeData> knownAccount = currentAccount();
    setStatus(UserSessionStatus::checking());
    setErrorMessage(std::nullopt);
    const QuorvaneUserSessionRestoration restoration
        = co_await m_userSessionLifecycle->restore(m_service, knownAccount, operation);
    // Any other status means that another flow took over during the wait, and its outcome counts.
    if (!self || m_status.kind() != Kind::Checking)
        co_return;
    switch (restoration.kind()) {
    case QuorvaneUserSessionRestoration::Kind::Restored:
        setStatus(UserSessionStatus::signedIn(*restoration.account()));
        // No provider is passed, since nobody picked one in this flow; signIn passes the one
        // chosen.
        recordAccountSignInTelemetry(
            *restoration.account(), std::nullopt, QuorvaneTelemetryPlatform::Macos, telemetry(), now());
        refreshStreakSyncStatusText();
        break;
    case QuorvaneUserSessionRestoration::Kind::Unavailable:
        // Not a sign-out by itself: an account that came with the answer is shown as signed in,
        // without the telemetry a real restore records.
        if (restoration.account())
            setStatus(UserSessionStatus::signedIn(*restoration.account()));
        else
            setStatus(UserSessionStatus::signedOut());
        break;
    case QuorvaneUserSessionRestoration::Kind::Expired:
        // The status is still checking here, which lets this handler and the one for deletion
        // accept the ID without comparing it to the current account.
        co_await handleExpiredSession(restoration.userID(), operation);
        break;
    case QuorvaneUserSessionRestoration::Kind::Deleted:
        co_await handleServerAccountDeletion(restoration.userID());
        break;
    case QuorvaneUserSessionRestoration::Kind::Obsolete:
        break;
    }
}

void UserSessionModel::retryLaunch()
{
    assertMainThread();
    // An earlier attempt is told to stop before its task is replaced, so two attempts do not both
    // go on to a restore.
    m_retryLaunchToken.cancel();
    m_retryLaunchToken = CancellationToken {};
    m_retryLaunch = runRetryLaunch(m_retryLaunchToken);
}

QCoro::Task<> UserSessionModel::runRetryLaunch(CancellationToken token)
{
    QPointer self {this};
    const bool isPrepared = co_await prepareLaunch(token);
    if (!self || !isPrepared || token.isCancelled() || m_didAttemptRestore)
        co_return;
    // The restore starts from here at most once: whoever comes first, this method or
    // markRestoreAttempted, sets the flag. It is set before the wait, so that a second retry does
    // not start another one meanwhile.
    m_didAttemptRestore = true;
    if (!m_skipsSessionRestore)
        co_await restoreSession(token);
}

QCoro::Task<> UserSessionModel::handleExpiredSession(std::optional<QString> userID, CancellationToken token)
{
    assertMainThread();
    const std::optional<QString> id = userID ? userID : currentUserID();
    // Outside checking, a late report about another account is dropped here, before begin(), so it
    // does not make a running flow outdated.
    if (m_status.kind() != Kind::Checking && id != currentUserID())
        co_return;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    // From here on the number of a calling flow is outdated; signIn relies on that to keep its
    // error text back.
    const quint64 generation = m_userSessionLifecycle->begin();
    const QuorvaneAccountService service = m_service;
    bool isSignedOutLocally = true;
    try {
        isSignedOutLocally = co_await service.clearLocalSessionIfAccount(id);
    } catch (const std::exception &error) {
        // The server no longer takes the session: the app signs out even when the keyring could not be written.
        logWarning(lcAccount(), "expired_session_not_cleared", {{"reason", error.what()}});
    }
    if (!self || !m_userSessionLifecycle->isCurrent(generation, operation))
        co_return;
    if (isSignedOutLocally) {
        telemetry().reset();
        setStatus(UserSessionStatus::signedOut());
        refreshStreakSyncStatusText();
        co_return;
    }
    // With another account's session in the store, only a launch check goes on to show it: id
    // usr_a and stored usr_b end with usr_b signed in. In other statuses, what is shown stays as
    // it is.
    if (m_status.kind() != Kind::Checking)
        co_return;
    // Another flow stored a session of another account meanwhile: show it if it is usable.
    std::optional<QuorvaneAccountMeData> stored;
    try {
        stored = co_await service.cachedAccount();
    } catch (const std::exception &error) {
        logWarning(lcAccount(), "stored_account_unreadable", {{"reason", error.what()}});
    }
    if (!self || !m_userSessionLifecycle->isCurrent(generation, operation))
        co_return;
    // A missing or unreadable account ends signed out.
    setStatus(stored ? UserSessionStatus::signedIn(*stored) : UserSessionStatus::signedOut());
}

// Sign-in, linking, sign-out.

QCoro::Task<QuorvaneAccountMeData> UserSessionModel::authenticate(QuorvaneAccountProvider provider,
    QuorvaneDesktopAuthOperation operation, std::optional<QuorvaneAccountSessionSnapshot> snapshot,
    CancellationToken token)
{
    const QuorvaneAccountService service = m_service;
    // The desktop service handles both operations when there is one; otherwise the account service
    // does, with a separate call for each. The status is not touched here and a failure is thrown,
    // so each caller decides what to show.
    if (m_desktopAuthService) {
        QuorvaneAccountMeData account
            = co_await m_desktopAuthService->authenticate(provider, operation, service, std::move(snapshot), token);
        co_return account;
    }
    if (operation == QuorvaneDesktopAuthOperation::SignIn) {
        QuorvaneAccountMeData account = co_await service.signIn(provider, token);
        co_return account;
    }
    // The snapshot is empty from linkIdentity; performAccountDeletion fills it with the session it
    // has just loaded.
    QuorvaneAccountMeData account = co_await service.link(provider, std::move(snapshot), token);
    co_return account;
}

// Starts from signed in or signed out alone; while another flow shows a transitional status the
// call does nothing. Signing in over an account is allowed, and that account is kept aside for a
// failed attempt.
QCoro::Task<> UserSessionModel::signIn(QuorvaneAccountProvider provider, CancellationToken token)
{
    assertMainThread();
    if (m_status.kind() != Kind::SignedIn && m_status.kind() != Kind::SignedOut)
        co_return;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    const std::optional<QuorvaneAccountMeData> previous = currentAccount();
    const quint64 generation = m_userSessionLifecycle->begin();
    setStatus(UserSessionStatus::signingIn(provider));
    setErrorMessage(std::nullopt);

    auto [account, failure] = co_await attempt(
        [&] { return authenticate(provider, QuorvaneDesktopAuthOperation::SignIn, std::nullopt, operation); });
    // A newer flow owns the status now, so this result is dropped without a word.
    if (!self || !m_userSessionLifecycle->isCurrent(generation, operation))
        co_return;
    if (account) {
        // Written only after success, so a failed try does not change the provider that is
        // remembered.
        m_accountProviderPreferenceStore.recordLastUsedProvider(provider);
        setStatus(UserSessionStatus::signedIn(*account));
        recordAccountSignInTelemetry(*account, provider, QuorvaneTelemetryPlatform::Macos, telemetry(), now());
        refreshStreakSyncStatusText();
        co_return;
    }
    logWarning(lcAccount(), "sign_in_failed",
        {{"provider", rawValue(provider)}, {"code", failureCode(failure)}, {"hadAccount", previous.has_value()}});
    if (previous) {
        co_await returnAfterFailedSignIn(*previous, failure, generation, operation);
        // A session found over by the failed attempt was handed to its own handling, which speaks for itself.
        if (!self || !m_userSessionLifecycle->isCurrent(generation, operation))
            co_return;
    } else {
        setStatus(UserSessionStatus::signedOut());
    }
    // A cancelled attempt shows no text; the status alone goes back.
    if (!isCancellation(failure))
        setErrorMessage(errorCopy(failure, QuorvaneErrorOperation::signIn(provider)));
}

// Decides what a failed sign-in leaves behind. The store is asked again, because the attempt may
// have changed it: with usr_a before and usr_b or nothing stored now, the result is signed out.
QCoro::Task<> UserSessionModel::returnAfterFailedSignIn(
    QuorvaneAccountMeData previous, std::exception_ptr failure, quint64 generation, CancellationToken token)
{
    QPointer self {this};
    const QuorvaneAccountService service = m_service;
    std::optional<QuorvaneAccountMeData> stored;
    try {
        stored = co_await service.cachedAccount();
    } catch (const std::exception &error) {
        logWarning(lcAccount(), "stored_account_unreadable", {{"reason", error.what()}});
    }
    if (!self || !m_userSessionLifecycle->isCurrent(generation, token))
        co_return;
    if (!stored || stored->user.id != previous.user.id) {
        setStatus(UserSessionStatus::signedOut());
        co_return;
    }
    // The status has to name the account again before the handlers below run, since outside
    // checking they drop an ID that is not the current one.
    setStatus(UserSessionStatus::signedIn(*stored));
    // The failed attempt may have learned, with the old session's cookie, that this session is over.
    if (hasAPIErrorCode(failure, u"account_deleted"))
        co_await handleServerAccountDeletion(previous.user.id);
    else if (hasAPIErrorCode(failure, u"unauthenticated"))
        co_await handleExpiredSession(previous.user.id, token);
}

QCoro::Task<> UserSessionModel::linkIdentity(QuorvaneAccountProvider provider, CancellationToken token)
{
    assertMainThread();
    if (m_status.kind() != Kind::SignedIn || !m_status.account())
        co_return;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    // A copy, as the next setStatus replaces the status it comes from; it is what a failed link
    // goes back to.
    const QuorvaneAccountMeData account = *m_status.account();
    const quint64 generation = m_userSessionLifecycle->begin();
    setStatus(UserSessionStatus::linking(provider, account));
    setErrorMessage(std::nullopt);

    auto [linked, failure] = co_await attempt(
        [&] { return authenticate(provider, QuorvaneDesktopAuthOperation::Link, std::nullopt, operation); });
    if (!self)
        co_return;
    if (linked) {
        if (m_userSessionLifecycle->isCurrent(generation, operation))
            setStatus(UserSessionStatus::signedIn(*linked));
        co_return;
    }
    logWarning(lcAccount(), "link_failed", {{"provider", rawValue(provider)}, {"code", failureCode(failure)}});
    const bool isAccountDeleted = hasAPIErrorCode(failure, u"account_deleted");
    // The deletion is handed on even when this flow is outdated, because it is a fact about the
    // account; the handler checks by itself whether the ID still matters.
    if (isAccountDeleted) {
        co_await handleServerAccountDeletion(account.user.id);
        if (!self)
            co_return;
    }
    // isAccountDeleted ends the flow here on its own, so that the deleted account is not shown as
    // signed in again below.
    if (!m_userSessionLifecycle->isCurrent(generation, operation) || isAccountDeleted)
        co_return;
    setStatus(UserSessionStatus::signedIn(account));
    if (!isCancellation(failure))
        setErrorMessage(errorCopy(failure, QuorvaneErrorOperation::linkIdentity(provider)));
}

QCoro::Task<> UserSessionModel::signOut(CancellationToken token)
{
    assertMainThread();
    if (m_status.kind() != Kind::SignedIn || !m_status.account())
        co_return;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    const QuorvaneAccountMeData account = *m_status.account();
    m_completedExplicitSignOut = false;
    const quint64 generation = m_userSessionLifecycle->begin();
    setStatus(UserSessionStatus::signingOut(account));
    setErrorMessage(std::nullopt);

    QuorvaneSignOutRequest request;
    std::optional<QString> pushToken;
    try {
        // Sign-out goes ahead without a token too; the request then names no device.
        pushToken = pushTokenDefaults(m_launchDefaults).string(pushTokenDefaultsKey.toString());
    } catch (const UserDefaultsError &error) {
        // Without a readable token the server keeps the device until it fails to deliver to it.
        logWarning(lcAccount(), "push_token_unreadable", {{"code", error.code()}});
    }
    if (pushToken) {
        QuorvaneRegisterPushNotificationDeviceRequest device;
        device.platform = QuorvaneAccountAPIPlatform::Desktop;
        device.environment = QuorvanePushNotificationEnvironment::Production;
        device.token = *pushToken;
        request.pushNotificationDevice = device;
    }

    const QuorvaneAccountService service = m_service;
    const auto [failure] = co_await failureOf([&] { return service.signOut(std::move(request), operation); });
    if (!self)
        co_return;
    if (!failure) {
        if (!m_userSessionLifecycle->isCurrent(generation, operation))
            co_return;
        // Set before the status changes, so a listener of statusChanged can tell a sign-out the
        // user asked for from an expired session.
        m_completedExplicitSignOut = true;
        // Captured before the reset, which would otherwise cut the event off from the user it
        // belongs to.
        telemetry().capture(QuorvaneTelemetryEventName::UserSignedOut, QuorvaneTelemetrySurface::Settings);
        telemetry().reset();
        setStatus(UserSessionStatus::signedOut());
        refreshStreakSyncStatusText();
        co_return;
    }
    logWarning(lcAccount(), "sign_out_failed", {{"code", failureCode(failure)}});
    const bool isAccountDeleted = hasAPIErrorCode(failure, u"account_deleted");
    if (isAccountDeleted) {
        co_await handleServerAccountDeletion(account.user.id);
        if (!self)
            co_return;
    }
    if (!m_userSessionLifecycle->isCurrent(generation, operation) || isAccountDeleted)
        co_return;
    setStatus(UserSessionStatus::signedIn(account));
    setErrorMessage(errorCopy(failure, QuorvaneErrorOperation::SignOut));
}

// Deletion.

QCoro::Task<> UserSessionModel::deleteAccount(CancellationToken token)
{
    assertMainThread();
    // Any status that holds an account will do, not just signed in. Unlike signIn and signOut,
    // this flow throws its failure to the caller after it has set status and text; when the model
    // is gone or a newer flow has begun, it returns quietly.
    if (!m_status.account())
        co_return;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    const QuorvaneAccountMeData account = *m_status.account();
    // An ID from an earlier deletion must not be taken for this one's.
    m_deletedAccountID.reset();
    const quint64 generation = m_userSessionLifecycle->begin();
    setStatus(UserSessionStatus::deleting(account));
    setErrorMessage(std::nullopt);

    auto [result, failure] = co_await attempt([&] { return performAccountDeletion(account, operation); });
    if (!self || !m_userSessionLifecycle->isCurrent(generation, operation))
        co_return;
    if (result) {
        if (!result->localSessionCleared) {
            // The server has deleted the account, but the stored session still names it: clear it while it is
            // still that account's, so a later launch does not try to restore a deleted account.
            const QuorvaneAccountService service = m_service;
            bool isCleared = false;
            try {
                isCleared = co_await service.clearLocalSessionIfAccount(account.user.id);
            } catch (const std::exception &error) {
                logWarning(lcAccount(), "deleted_account_session_not_cleared", {{"reason", error.what()}});
            }
            if (!self || !m_userSessionLifecycle->isCurrent(generation, operation))
                co_return;
            // The account is gone on the server either way, so the sign-out goes on with the
            // session still stored.
            if (!isCleared)
                logWarning(lcAccount(), "deleted_account_session_kept", {{"account", account.user.id}});
        }
        m_deletedAccountID = account.user.id;
        telemetry().reset();
        setStatus(UserSessionStatus::signedOut());
        refreshStreakSyncStatusText();
        logInfo(lcAccount(), "account_deleted", {{"account", account.user.id}});
        co_return;
    }
    logWarning(lcAccount(), "account_deletion_failed", {{"code", failureCode(failure)}});
    setStatus(UserSessionStatus::signedIn(account));
    if (!isCancellation(failure))
        setErrorMessage(errorCopy(failure, QuorvaneErrorOperation::DeleteAccount));
    // Without a result there is always a failure, so this never rethrows a null pointer.
    std::rethrow_exception(failure);
}

// Asks for the deletion at most twice, with one Apple link in between. The first snapshot fixes
// whose account is meant and is compared with the session before and after the link: if usr_a
// asked and usr_b is stored by then, account_session_changed is thrown and no second request goes
// out.
QCoro::Task<QuorvaneAccountDeletionResult> UserSessionModel::performAccountDeletion(
    QuorvaneAccountMeData account, CancellationToken token)
{
    QPointer self {this};
    const QuorvaneAccountService service = m_service;
    const QuorvaneAccountSessionSnapshot first = co_await service.loadSession();
    // loadSession takes no token, so a cancellation during the wait has to be checked by hand
    // before the request.
    token.throwIfCancelled();
    auto [result, failure]
        = co_await attempt([&] { return service.deleteAccount(QuorvaneDeleteAccountRequest {}, first, token); });
    if (result)
        co_return *result;
    // Both are needed: the code asks for Apple, and without a linked Apple account a new link
    // would add one instead of confirming it.
    if (!hasAPIErrorCode(failure, u"apple_reauthentication_required")
        || !account.linkedProviders.contains(QuorvaneAccountProvider::Apple))
        std::rethrow_exception(failure);

    // The server wants a fresh Apple sign-in before it deletes: link Apple again, then ask once more.
    logInfo(lcAccount(), "account_deletion_reauthenticating");
    const QuorvaneAccountSessionSnapshot beforeReauthentication = co_await service.loadSession();
    token.throwIfCancelled();
    if (beforeReauthentication.accountID != first.accountID)
        throw QuorvaneAPIError(u"account_session_changed"_s, u"the User changed before reauthentication"_s);
    // authenticate reads members, so the model must still exist; its end counts as a cancellation.
    if (!self)
        throw CancelledError();
    const QuorvaneAccountMeData relinked = co_await self->authenticate(
        QuorvaneAccountProvider::Apple, QuorvaneDesktopAuthOperation::Link, beforeReauthentication, token);
    static_cast<void>(relinked);
    // Loaded anew rather than reusing the earlier snapshot, since the link may have replaced the
    // session.
    const QuorvaneAccountSessionSnapshot afterReauthentication = co_await service.loadSession();
    token.throwIfCancelled();
    if (afterReauthentication.accountID != first.accountID)
        throw QuorvaneAPIError(u"account_session_changed"_s, u"the User changed during reauthentication"_s);
    const QuorvaneAccountDeletionResult retried
        = co_await service.deleteAccount(QuorvaneDeleteAccountRequest {}, afterReauthentication, token);
    co_return retried;
}

// Signs out for an account the server has deleted, with one piece of work for callers that report
// it at the same time. The first caller starts it and notes it in m_pendingAccountDeletion; others
// with the same ID wait for its completion.
QCoro::Task<> UserSessionModel::handleServerAccountDeletion(std::optional<QString> userID)
{
    assertMainThread();
    if (m_status.kind() != Kind::Checking && userID != currentUserID())
        co_return;
    QPointer self {this};
    if (m_pendingAccountDeletion && m_pendingAccountDeletion->userID == userID) {
        // The same deletion is being handled already: wait for it rather than handle it twice.
        const std::shared_ptr<DeletionHandlingCompletion> completion = m_pendingAccountDeletion->completion;
        // The awaiter has a bare pointer; the shared_ptr beside it keeps the object alive when the
        // pending record is reset.
        const DeletionHandlingCompletion::Awaiter handled {completion.get()};
        co_await handled;
        co_return;
    }
    const quint64 generation = m_userSessionLifecycle->begin();
    // Waiting goes through this object, not the task, because the record holds the task and
    // several coroutines may wait.
    const auto completion = std::make_shared<DeletionHandlingCompletion>();
    m_pendingAccountDeletion.emplace();
    m_pendingAccountDeletion->userID = userID;
    m_pendingAccountDeletion->operation = generation;
    m_pendingAccountDeletion->completion = completion;
    // A QCoro task runs at once up to its first real wait, so the record has to be filled in
    // before this line, and it may have changed by the next one.
    QCoro::Task<> handling = runServerAccountDeletion(userID, generation, completion);
    if (m_pendingAccountDeletion && m_pendingAccountDeletion->operation == generation)
        m_pendingAccountDeletion->task = std::move(handling);
    const DeletionHandlingCompletion::Awaiter handled {completion.get()};
    co_await handled;
    if (!self)
        co_return;
    // Another account's deletion may have put its own record there meanwhile; only this one's is
    // removed.
    if (m_pendingAccountDeletion && m_pendingAccountDeletion->operation == generation)
        m_pendingAccountDeletion.reset();
}

// There is no early return, because the end has to reach finish(): whoever waits on the completion
// would otherwise never go on.
QCoro::Task<> UserSessionModel::runServerAccountDeletion(
    std::optional<QString> userID, quint64 generation, std::shared_ptr<DeletionHandlingCompletion> completion)
{
    QPointer self {this};
    const QuorvaneAccountService service = m_service;
    bool shouldSignOut = false;
    try {
        shouldSignOut = co_await service.clearLocalSessionIfAccount(userID);
    } catch (const std::exception &error) {
        // The account is gone on the server: the app signs out even when the keyring could not be written.
        shouldSignOut = true;
        logWarning(lcAccount(), "deleted_account_session_not_cleared", {{"reason", error.what()}});
    }
    // Checked against the lifetime instead of a caller's token: the sign-out does not stop when
    // the operation that found the deletion is cancelled. When the stored session was another
    // account's, shouldSignOut is false and the status stays.
    if (self && shouldSignOut && self->m_userSessionLifecycle->isCurrent(generation, self->m_lifetime)) {
        logInfo(lcAccount(), "server_reported_account_deleted", {{"account", userID.value_or(u"none"_s)}});
        telemetry().reset();
        m_deletedAccountID = userID;
        setStatus(UserSessionStatus::signedOut());
        refreshStreakSyncStatusText();
    }
    completion->finish();
}

void UserSessionModel::startObservingAccountDeletion()
{
    // The callback holds a QPointer, so a report that comes after the model is gone does nothing.
    QPointer self {this};
    m_accountDeletionSubscription = m_deletionEvents->events([self](const std::optional<QString> &accountID) {
        if (self)
            self->receiveAccountDeletionReport(accountID);
    });
}

// Only queues while a drain is running, which picks the report up itself; a second drain would
// handle two at a time.
void UserSessionModel::receiveAccountDeletionReport(const std::optional<QString> &accountID)
{
    assertMainThread();
    m_accountDeletionReports.enqueue(accountID);
    if (!m_isDrainingAccountDeletionReports)
        m_accountDeletionDrain = drainAccountDeletionReports();
}

QCoro::Task<> UserSessionModel::drainAccountDeletionReports()
{
    QPointer self {this};
    // Set before the first wait, thus before the call returns to receiveAccountDeletionReport, so
    // a report that arrives right after it finds the flag.
    m_isDrainingAccountDeletionReports = true;
    // One report at a time, in the order they came, each after the previous one's handling has ended.
    while (self && !m_accountDeletionReports.isEmpty()) {
        const std::optional<QString> accountID = m_accountDeletionReports.dequeue();
        // Judged when its turn comes, not on arrival: of two reports for one account, the first
        // signs out and the second is then ignored.
        if (isIgnoredDeletionReport(accountID))
            continue;
        co_await handleServerAccountDeletion(accountID);
    }
    if (self)
        m_isDrainingAccountDeletionReports = false;
}

// Stricter than the handler's own check: a report without an ID, or one that comes while nobody is
// signed in, is dropped before a new flow begins.
bool UserSessionModel::isIgnoredDeletionReport(const std::optional<QString> &accountID) const
{
    return m_lifetime.isCancelled() || m_status.kind() == Kind::SignedOut || !accountID || !m_status.account()
        || m_status.account()->user.id != *accountID;
}

// Background traffic.

QCoro::Task<bool> UserSessionModel::syncProgress(QuorvaneRuntimeSummary summary, QuorvaneXPProjection xpProjection,
    std::optional<QString> expectedUserID, CancellationToken token)
{
    assertMainThread();
    const std::optional<QString> id = currentUserID();
    // expectedUserID names the account the figures are meant for; they are not sent for another
    // one that signed in since.
    if (!id || (expectedUserID && *expectedUserID != *id))
        co_return false;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    if (!canSync(*id, operation))
        co_return false;
    // A failed streak upload does not hold back the XP upload, unless its handling ended the
    // session, which canSync then sees. The answer speaks for the XP alone.
    co_await publishStreak(std::move(summary), *id, operation);
    if (!self || !canSync(*id, operation))
        co_return false;
    const bool isSynced = co_await syncXPProjection(std::move(xpProjection), *id, operation);
    co_return isSynced;
}

// An ordinary failure is only logged and shows no text; a deleted account or an ended session goes
// to its handler.
QCoro::Task<> UserSessionModel::publishStreak(
    QuorvaneRuntimeSummary summary, std::optional<QString> expectedUserID, CancellationToken token)
{
    assertMainThread();
    const std::optional<QString> id = currentUserID();
    if (!id || (expectedUserID && *expectedUserID != *id) || !canSync(*id, token))
        co_return;
    QPointer self {this};
    const QuorvaneAccountService service = m_service;
    auto [published, failure] = co_await attempt([&] {
        return service.publishStreak(std::move(summary), QuorvaneAccountAPIPlatform::Desktop, now(), *id, token);
    });
    if (!self)
        co_return;
    if (!failure) {
        // Only an upload that happened may say the streak is synced; a summary without a finished day sent nothing.
        if (published.value_or(false) && canSync(*id, token)) {
            // A time that cannot be stored does not turn the upload into a failure.
            try {
                QuorvaneStreakSyncStatusStore::recordSync(now(), *id, m_launchDefaults);
            } catch (const UserDefaultsError &error) {
                logWarning(lcAccount(), "streak_sync_not_recorded", {{"code", error.code()}});
            }
            refreshStreakSyncStatusText();
        }
        co_return;
    }
    logWarning(lcAccount(), "streak_sync_failed", {{"code", failureCode(failure)}});
    // A deletion needs no canSync, as the handler compares the ID itself. The expired session is
    // passed without an ID and so means the current account, which canSync has just shown to be
    // this one.
    if (hasAPIErrorCode(failure, u"account_deleted"))
        co_await handleServerAccountDeletion(*id);
    else if (hasAPIErrorCode(failure, u"unauthenticated") && canSync(*id, token))
        co_await handleExpiredSession(std::nullopt, token);
}

QCoro::Task<bool> UserSessionModel::syncXPProjection(
    QuorvaneXPProjection xpProjection, std::optional<QString> expectedUserID, CancellationToken token)
{
    assertMainThread();
    const std::optional<QString> id = currentUserID();
    // A mismatch puts the state back to idle, while a failed canSync below leaves it as it is.
    if (!id || (expectedUserID && *expectedUserID != *id)) {
        setXPProjectionSyncState(AccountXPProjectionSyncState::idle());
        co_return false;
    }
    if (!canSync(*id, token))
        co_return false;
    QPointer self {this};
    const QuorvaneAccountService service = m_service;
    setXPProjectionSyncState(AccountXPProjectionSyncState::syncing());
    const auto [failure]
        = co_await failureOf([&] { return service.publishXPProjection(std::move(xpProjection), now(), *id, token); });
    if (!self)
        co_return false;
    if (!failure) {
        if (!canSync(*id, token))
            co_return false;
        setXPProjectionSyncState(AccountXPProjectionSyncState::synced());
        // A sync that works again takes back what the last failed one said; a text another operation put there
        // since stays.
        if (m_syncFailureMessage && m_errorMessage == m_syncFailureMessage)
            setErrorMessage(std::nullopt);
        // Forgotten in both cases: if a sign-in has put text U over the sync's T, U stays and T is
        // no longer looked for.
        m_syncFailureMessage.reset();
        co_return true;
    }
    logWarning(lcAccount(), "xp_sync_failed", {{"code", failureCode(failure)}});
    if (hasAPIErrorCode(failure, u"account_deleted")) {
        co_await handleServerAccountDeletion(*id);
        co_return false;
    }
    if (!canSync(*id, token))
        co_return false;
    if (hasAPIErrorCode(failure, u"unauthenticated")) {
        // The failed state is set after the handling, since a sign-out inside it puts the state
        // back to idle.
        co_await handleExpiredSession(std::nullopt, token);
        if (self)
            setXPProjectionSyncState(
                AccountXPProjectionSyncState::failed(apiErrorMessage(failure).value_or(QString())));
        co_return false;
    }
    const QString message = errorCopy(failure, QuorvaneErrorOperation::SyncProgress);
    setErrorMessage(message);
    m_syncFailureMessage = message;
    setXPProjectionSyncState(AccountXPProjectionSyncState::failed(message));
    co_return false;
}

QCoro::Task<> UserSessionModel::registerPushNotificationDevice(
    QString deviceToken, QuorvanePushNotificationEnvironment environment, CancellationToken token)
{
    assertMainThread();
    const std::optional<QString> id = currentUserID();
    if (!id)
        co_return;
    QPointer self {this};
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    if (!canSync(*id, operation))
        co_return;
    const QuorvaneAccountService service = m_service;
    const auto [failure] = co_await failureOf([&] {
        return service.registerPushNotificationDevice(
            std::move(deviceToken), QuorvaneAccountAPIPlatform::Desktop, environment, operation);
    });
    if (!self || !failure)
        co_return;
    logWarning(lcAccount(), "push_registration_failed", {{"code", failureCode(failure)}});
    // The same order as for the XP upload: deletion first, then an ended session, and a text only
    // for what is left.
    if (hasAPIErrorCode(failure, u"account_deleted"))
        co_await handleServerAccountDeletion(*id);
    else if (hasAPIErrorCode(failure, u"unauthenticated") && canSync(*id, operation))
        co_await handleExpiredSession(*id, operation);
    else if (canSync(*id, operation)) {
        setErrorMessage(errorCopy(failure, QuorvaneErrorOperation::SyncProgress));
        // Noted as a sync failure too, so the next XP upload that works clears this text.
        m_syncFailureMessage = m_errorMessage;
    }
}

QCoro::Task<> UserSessionModel::syncAccountIdentity(std::optional<QuorvaneAccountUser> user, CancellationToken token)
{
    assertMainThread();
    // Signed out, the current ID is empty and never equals the user's, so this covers that case as
    // well.
    if (!user || currentUserID() != user->id)
        co_return;
    if (m_launchMode.isScriptedScenario)
        co_return;
    std::vector<CancellationToken::Subscription> links;
    const CancellationToken operation = operationToken(token, links);
    const QuorvaneAccountService service = m_service;
    // Nothing is caught here: a failure reaches the caller. No member is read after the wait, so
    // no QPointer is needed.
    co_await service.syncAcquisition(user->id, QuorvanePlatform::Macos, m_launchDefaults, operation);
}

// Only a deleted account changes the session; an expired one and other failures are just logged
// here.
QCoro::Task<> UserSessionModel::handOverChallengeFailure(std::optional<QString> userID, std::exception_ptr failure)
{
    logWarning(lcAccount(), "challenge_request_failed", {{"code", failureCode(failure)}});
    if (hasAPIErrorCode(failure, u"account_deleted"))
        co_await handleServerAccountDeletion(std::move(userID));
}

} // namespace quorvane
