#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

#include "foundation/cancellation-token.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvane {

/// The web API calls that bring a shared control challenge into the signed-in account. Failures are thrown as
/// they come (`QuorvaneAPIError` from the server).
class ControlChallengeImporting {
public:
    virtual ~ControlChallengeImporting() = default;

    /// The challenge behind the code, shown to the user before anything is accepted.
    [[nodiscard]] virtual QCoro::Task<QuorvaneControlChallengePreview> previewChallenge(
        QString code, CancellationToken token)
        = 0;
    /// Accepts the challenge with that code for the signed-in account.
    [[nodiscard]] virtual QCoro::Task<> acceptChallenge(QString code, CancellationToken token) = 0;
    /// The signed-in account's pending challenge; null when none waits.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<const QuorvaneControlChallengePreview>> claimPendingChallenge(
        CancellationToken token)
        = 0;
};

} // namespace quorvane
