#pragma once

#include "challenges/control-challenge-creating.h"
#include "challenges/control-challenge-importing.h"

#include <QPointer>

namespace quorvane {

class UserSessionModel;

/// The challenge calls of the signed-in account, through the session model, which signs a deleted account out
/// before the failure travels on. Once the model is gone every call ends as cancelled.
class SessionControlChallengeAccount final : public ControlChallengeImporting, public ControlChallengeCreating {
public:
    explicit SessionControlChallengeAccount(UserSessionModel &model);

    [[nodiscard]] bool isSignedIn() const override;
    [[nodiscard]] QCoro::Task<QuorvaneControlChallengePreview> createChallenge(
        QuorvaneControlChallengePresetV1 preset, CancellationToken token) override;
    [[nodiscard]] QCoro::Task<QuorvaneControlChallengePreview> previewChallenge(
        QString code, CancellationToken token) override;
    [[nodiscard]] QCoro::Task<> acceptChallenge(QString code, CancellationToken token) override;
    [[nodiscard]] QCoro::Task<std::shared_ptr<const QuorvaneControlChallengePreview>> claimPendingChallenge(
        CancellationToken token) override;

private:
    QPointer<UserSessionModel> m_model;
};

} // namespace quorvane
