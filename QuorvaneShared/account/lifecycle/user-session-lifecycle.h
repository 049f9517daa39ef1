#pragma once

#include "account/lifecycle/quorvane-user-session-restoration.h"
#include "account/service/quorvane-account-service.h"
#include "foundation/cancellation-token.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvane {

/// Decides which of the flows that change who is signed in is current: each flow takes a generation from
/// `begin` when it starts and, after every suspension, drops its outcome unless `isCurrent` still holds, so the
/// newest flow wins. Main thread only.
class QuorvaneUserSessionLifecycle final : public QObject {
    Q_OBJECT
public:
    explicit QuorvaneUserSessionLifecycle(QObject *parent = nullptr);

    [[nodiscard]] quint64 generation() const;
    /// Makes every earlier flow stale; the counter wraps past its largest value.
    quint64 begin();
    /// The generation is still the newest and the flow's token is not cancelled.
    [[nodiscard]] bool isCurrent(quint64 generation, const CancellationToken &token) const;

    /// Restores the stored session by asking the server for the current account, and classifies the outcome. It
    /// takes a generation like any flow, writes nothing itself (fetching the account stores the confirmed session)
    /// and never throws. `knownAccount` is the account the caller shows now; it is preferred as the fallback.
    [[nodiscard]] QCoro::Task<QuorvaneUserSessionRestoration> restore(
        QuorvaneAccountService service, std::optional<QuorvaneAccountMeData> knownAccount, CancellationToken token);

private:
    quint64 m_generation = 0;
};

} // namespace quorvane
