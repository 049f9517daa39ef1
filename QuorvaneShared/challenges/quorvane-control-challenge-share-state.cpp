/*
 * Runs a request to create a challenge and keeps the outcome as a challenge or an error text. The
 * create coroutine passes its guards, awaits the supplied function and hands the result to one of
 * two setters, which signal only a real change. A stored error blocks another attempt until
 * clearError removes it.
 */
#include "quorvane-control-challenge-share-state.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"

#include "foundation/main-thread.h"

#include <QPointer>

#include <exception>

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneControlChallengeShareState::QuorvaneControlChallengeShareState(
    std::optional<QuorvaneControlChallengePreview> challenge, QObject *parent)
    : QObject(parent)
    , m_challenge(std::move(challenge))
{
}

// The callable is taken by value so that the coroutine frame keeps it and its captures alive while
// the task is awaited.
QCoro::Task<> QuorvaneControlChallengeShareState::create(bool isSignedIn, MakeChallenge makeChallenge)
{
    assertMainThread();
    if (m_challenge || m_errorMessage)
        co_return;
    if (!isSignedIn) {
        setErrorMessage(u"Sign in to share a control challenge."_s);
        co_return;
    }
    // This object may be destroyed during the await; the pointer then turns null, and no member
    // may be touched before it is checked.
    QPointer self {this};
    std::optional<QuorvaneControlChallengePreview> created;
    // Keeping the exception for later lets the check of self come before the error text is stored.
    std::exception_ptr failure;
    try {
        created = co_await makeChallenge();
    } catch (...) {
        // Every failure, a cancelled request included, becomes the sentence the tray shows.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (created)
        setChallenge(std::move(created));
    else
        setErrorMessage(QuorvaneUserFacingErrorCopy::message(failure, QuorvaneErrorOperation::CreateChallenge));
}

void QuorvaneControlChallengeShareState::clearError()
{
    assertMainThread();
    setErrorMessage(std::nullopt);
}

void QuorvaneControlChallengeShareState::setChallenge(std::optional<QuorvaneControlChallengePreview> challenge)
{
    if (m_challenge == challenge)
        return;
    // The member changes before the signal, so listeners read the new value.
    m_challenge = std::move(challenge);
    Q_EMIT challengeChanged();
}

void QuorvaneControlChallengeShareState::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

} // namespace quorvane
