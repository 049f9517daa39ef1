/*
 * Forwards challenge calls to the session model as coroutines, naming the data type each call
 * uses. The model is held weakly, so each call checks it before starting and throws CancelledError
 * if it is gone. Nothing reads m_model after a suspension, so the model may vanish while a call is
 * waiting.
 */
#include "challenges/session-control-challenge-account.h"

#include "account/user-session-model.h"
#include "challenges/quorvane-accept-control-challenge-data.h"
#include "challenges/quorvane-control-challenge-data.h"
#include "challenges/quorvane-pending-control-challenge-data.h"

namespace quorvane {

SessionControlChallengeAccount::SessionControlChallengeAccount(UserSessionModel &model)
    : m_model(&model)
{
}

bool SessionControlChallengeAccount::isSignedIn() const
{
    return m_model && m_model->isSignedIn();
}

// As this is a coroutine, the throw is kept in the task and surfaces when the caller awaits it.
// The parameters are taken by value so that they live in the coroutine frame across the
// suspension.
QCoro::Task<QuorvaneControlChallengePreview> SessionControlChallengeAccount::createChallenge(
    QuorvaneControlChallengePresetV1 preset, CancellationToken token)
{
    if (!m_model)
        throw CancelledError();
    co_return co_await m_model->createChallenge<QuorvaneControlChallengeData>(std::move(preset), token);
}

QCoro::Task<QuorvaneControlChallengePreview> SessionControlChallengeAccount::previewChallenge(
    QString code, CancellationToken token)
{
    if (!m_model)
        throw CancelledError();
    co_return co_await m_model->previewChallenge<QuorvaneControlChallengeData>(std::move(code), token);
}

// The model's result is dropped: finishing without an exception is the only sign of success.
QCoro::Task<> SessionControlChallengeAccount::acceptChallenge(QString code, CancellationToken token)
{
    if (!m_model)
        throw CancelledError();
    (void)co_await m_model->acceptChallenge<QuorvaneAcceptControlChallengeData>(std::move(code), token);
}

QCoro::Task<std::shared_ptr<const QuorvaneControlChallengePreview>>
SessionControlChallengeAccount::claimPendingChallenge(CancellationToken token)
{
    if (!m_model)
        throw CancelledError();
    std::optional<QuorvaneControlChallengePreview> claimed
        = co_await m_model->claimPendingChallenge<QuorvanePendingControlChallengeData>(token);
    // Having nothing to claim is a normal outcome and returns a null pointer, so callers must test
    // it before use.
    if (!claimed)
        co_return std::shared_ptr<const QuorvaneControlChallengePreview> {};
    co_return std::make_shared<const QuorvaneControlChallengePreview>(std::move(*claimed));
}

} // namespace quorvane
