/*
 * Takes a challenge code kept in the user defaults through preview, the user's consent and the
 * claim. importPending() previews a stored code and publishes the invitation, which
 * acceptInvitation() or dismissInvitation() answers; with no code stored, a run only claims what
 * is pending on the account. Runs are coroutines that go one at a time, each with its own
 * cancellation token, and outcomes leave as signals. The stored code outlasts failures that can be
 * retried, so state and defaults must change together. Control calls belong on the main thread.
 */
#include "challenges/control-challenge-import.h"

#include "account/user-session-model-support.h"
#include "challenges/challenges-logging.h"
#include "challenges/control-challenge-deep-link.h"
#include "web-api/client/quorvane-api-error.h"

#include "defaults/user-defaults.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// An exception_ptr can be examined only by rethrowing it. Anything but a QuorvaneAPIError counts
// as some other failure.
[[nodiscard]] bool isUnauthenticated(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const QuorvaneAPIError &error) {
        return error.code() == u"unauthenticated"_s;
    } catch (...) {
        return false;
    }
}

[[nodiscard]] MacControlChallengeImportFailure failureOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return MacControlChallengeImportFailure::initFromError(error);
    } catch (...) {
        // A thrown value outside std::exception carries no message, so it is wrapped in an error
        // that initFromError() can take.
        return MacControlChallengeImportFailure::initFromError(std::runtime_error("unknown failure"));
    }
}

/// A server that answers with another challenge than the one asked for: the code keeps waiting so that a later run
/// can still bring in the right one.
MacControlChallengeImportFailure otherChallengeFailure()
{
    return {.message = u"This challenge couldn\u2019t load. Try again."_s, .canRetry = true};
}

} // namespace

ControlChallengeImport::ControlChallengeImport(
    UserDefaults &defaults, std::shared_ptr<ControlChallengeImporting> account, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_account(std::move(account))
{
}

ControlChallengeImport::~ControlChallengeImport()
{
    // A run that resumes after this finds its token cancelled and returns before it uses a member.
    m_token.cancel();
}

void ControlChallengeImport::setAccount(std::shared_ptr<ControlChallengeImporting> account)
{
    assertMainThread();
    // A run under way keeps the account it started with; the next run uses the new one.
    m_account = std::move(account);
}

void ControlChallengeImport::importPending()
{
    assertMainThread();
    if (m_isRunning) {
        // A claim-only run started without a code, so a link stored since then would be missed.
        // The flag makes it start another import when it ends.
        if (m_run == Run::ClaimOnly)
            m_importsAfterClaim = true;
        return;
    }
    const std::optional<QString> code = storedCode();
    start(code ? Run::Preview : Run::ClaimOnly, code);
}

void ControlChallengeImport::acceptInvitation()
{
    assertMainThread();
    if (m_isRunning || !m_invitation)
        return;
    // Remembered as consent, so that retry() can accept again without a second preview.
    m_agreedCode = m_invitation->link.slug;
    start(Run::AcceptAndClaim, m_agreedCode);
}

void ControlChallengeImport::dismissInvitation()
{
    assertMainThread();
    if (!m_invitation)
        return;
    // Copied first, because setInvitation(nullptr) may release the object the code is read from.
    const QString code = m_invitation->link.slug;
    // A decline also ends a run that is still accepting, so that nothing is accepted after the user said no.
    m_token.cancel();
    setRunning(false);
    setInvitation(nullptr);
    removeStoredCode(code);
    logInfo(lcChallenges(), "challenge_declined");
}

void ControlChallengeImport::retry()
{
    assertMainThread();
    if (m_isRunning)
        return;
    const std::optional<QString> code = storedCode();
    if (!code) {
        Q_EMIT dismissRequested();
        return;
    }
    // A code from a newer link differs from the agreed one and is previewed first, so consent to
    // one challenge never carries over to another.
    start(code == m_agreedCode ? Run::AcceptAndClaim : Run::Preview, code);
}

void ControlChallengeImport::start(Run run, std::optional<QString> code)
{
    // Without an account nothing starts, and a stored code stays for a later call.
    if (!m_account) {
        logInfo(lcChallenges(), "challenge_import_unavailable", {{"has_code", code.has_value()}});
        return;
    }
    m_token.cancel();
    // A fresh token is needed, since the cancelled one would end the new run at its first check.
    m_token = CancellationToken {};
    m_run = run;
    setRunning(true);
    m_tasks.keep(runImport(run, std::move(code), m_token));
}

// The code and token are taken by value, as references could dangle once the coroutine suspends.
// The code is empty for ClaimOnly, so only the other two runs may dereference it.
QCoro::Task<> ControlChallengeImport::runImport(Run run, std::optional<QString> code, CancellationToken token)
{
    QPointer self {this};
    // A local share keeps the account alive while a call on it is suspended, even if setAccount()
    // replaces it.
    const std::shared_ptr<ControlChallengeImporting> account = m_account;
    std::optional<QuorvaneControlChallengePreview> previewed;
    std::shared_ptr<const QuorvaneControlChallengePreview> claimed;
    std::exception_ptr failure;
    try {
        switch (run) {
        case Run::Preview:
            previewed = co_await account->previewChallenge(*code, token);
            break;
        case Run::AcceptAndClaim:
            co_await account->acceptChallenge(*code, token);
            // A decline that arrives during the accept stops the run here, before the claim.
            token.throwIfCancelled();
            claimed = co_await account->claimPendingChallenge(token);
            break;
        case Run::ClaimOnly:
            claimed = co_await account->claimPendingChallenge(token);
            break;
        }
        token.throwIfCancelled();
    } catch (const CancelledError &) {
        co_return;
    } catch (...) {
        // Kept for later, so that the check for a destroyed object or a cancelled run comes before
        // any failure is handled.
        failure = std::current_exception();
    }
    // The object may be gone after a co_await, so no member is used between the first one and this
    // check. A cancelled run must not reset the running state either, because by then it may
    // belong to a newer run.
    if (!self || token.isCancelled())
        co_return;
    setRunning(false);
    // Reading the flag also clears it, so several calls during one claim lead to a single further
    // import.
    if (run == Run::ClaimOnly && std::exchange(m_importsAfterClaim, false)) {
        // Queued, so that this run's own outcome is delivered first and the next run has a task slot of its own.
        QMetaObject::invokeMethod(this, &ControlChallengeImport::importPending, Qt::QueuedConnection);
    }

    if (failure) {
        // A challenge the user accepted on the website is claimed quietly, and quietly left when that fails.
        if (run == Run::ClaimOnly)
            co_return;
        finishWithFailure(failure, *code);
        co_return;
    }
    switch (run) {
    case Run::Preview:
        if (previewed->link.slug != *code) {
            logWarning(lcChallenges(), "challenge_preview_mismatch");
            Q_EMIT failed(otherChallengeFailure());
            co_return;
        }
        logInfo(lcChallenges(), "challenge_offered");
        setInvitation(std::make_shared<const QuorvaneControlChallengePreview>(std::move(*previewed)));
        co_return;
    case Run::AcceptAndClaim:
        if (!claimed) {
            setInvitation(nullptr);
            Q_EMIT dismissRequested();
            co_return;
        }
        if (claimed->link.slug != *code) {
            logWarning(lcChallenges(), "challenge_claim_mismatch");
            // The agreed code is kept, so retry() accepts and claims again if the same code is
            // still stored.
            setInvitation(nullptr);
            Q_EMIT failed(otherChallengeFailure());
            co_return;
        }
        // The code goes before the signal, so a handler that calls importPending() does not find
        // the finished challenge again.
        removeStoredCode(*code);
        m_agreedCode.reset();
        setInvitation(nullptr);
        logInfo(lcChallenges(), "challenge_imported");
        Q_EMIT imported(std::move(claimed));
        co_return;
    case Run::ClaimOnly:
        if (claimed) {
            logInfo(lcChallenges(), "challenge_imported");
            Q_EMIT imported(std::move(claimed));
        }
        co_return;
    }
}

void ControlChallengeImport::finishWithFailure(const std::exception_ptr &failure, const QString &code)
{
    // An expired session keeps the code and the screen as they are, for the import after the next sign-in.
    if (isUnauthenticated(failure))
        return;
    const MacControlChallengeImportFailure importFailure = failureOf(failure);
    logWarning(lcChallenges(), "challenge_import_failed", {{"can_retry", importFailure.canRetry}});
    // A final failure drops the code, or later imports would keep trying it. Otherwise code and
    // consent stay for retry().
    if (!importFailure.canRetry) {
        removeStoredCode(code);
        m_agreedCode.reset();
    }
    setInvitation(nullptr);
    Q_EMIT failed(importFailure);
}

// Gives none for a missing, malformed or unreadable code. A malformed entry is removed, while one
// that cannot be read is left in place for a later attempt.
std::optional<QString> ControlChallengeImport::storedCode()
{
    const QString key = pendingControlChallengeDefaultsKey.toString();
    try {
        const std::optional<QString> code = m_defaults.string(key);
        if (code && !QuorvaneControlChallengeDeepLink::isChallengeCode(*code)) {
            // Only a link's code is ever stored; anything else is not sent to the server.
            logWarning(lcChallenges(), "pending_challenge_invalid");
            m_defaults.remove(key);
            return std::nullopt;
        }
        return code;
    } catch (const UserDefaultsError &error) {
        logWarning(lcChallenges(), "pending_challenge_unreadable", {{"code", error.code()}});
        return std::nullopt;
    }
}

void ControlChallengeImport::removeStoredCode(const QString &code)
{
    const QString key = pendingControlChallengeDefaultsKey.toString();
    try {
        // A newer link may have replaced the code meanwhile; that one still waits.
        if (m_defaults.string(key) == code)
            m_defaults.remove(key);
    } catch (const UserDefaultsError &error) {
        // The failure is only logged; a code that stays behind is picked up again by the next
        // import.
        logWarning(lcChallenges(), "pending_challenge_not_removed", {{"code", error.code()}});
    }
}

void ControlChallengeImport::setRunning(bool isRunning)
{
    if (m_isRunning == isRunning)
        return;
    // Set before the signal, so that handlers read the new value.
    m_isRunning = isRunning;
    Q_EMIT isRunningChanged();
}

void ControlChallengeImport::setInvitation(std::shared_ptr<const QuorvaneControlChallengePreview> invitation)
{
    // Compares pointers, not contents: a new preview of the same challenge is another object and
    // is announced again.
    if (m_invitation == invitation)
        return;
    m_invitation = std::move(invitation);
    Q_EMIT invitationChanged();
}

} // namespace quorvane
