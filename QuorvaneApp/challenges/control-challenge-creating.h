#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

#include "foundation/cancellation-token.h"

#include <qcoro/qcorotask.h>

namespace quorvane {

/// The account work behind sharing a control as a challenge.
class ControlChallengeCreating {
public:
    virtual ~ControlChallengeCreating() = default;

    /// Read when a creation starts; signed out, nothing is sent.
    [[nodiscard]] virtual bool isSignedIn() const = 0;
    /// The created challenge; failures are thrown as they come.
    [[nodiscard]] virtual QCoro::Task<QuorvaneControlChallengePreview> createChallenge(
        QuorvaneControlChallengePresetV1 preset, CancellationToken token)
        = 0;
};

} // namespace quorvane
