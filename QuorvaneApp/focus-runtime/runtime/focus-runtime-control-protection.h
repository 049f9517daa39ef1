#pragma once

#include "focus-runtime/protection/mac-control-protection-model.h"
#include "focus-runtime/protection/mac-quit-protection-presentation.h"

#include "account/service/quorvane-account-service.h"
#include "control-model/quorvane-control-protection-wait.h"

#include "foundation/calendar.h"
#include "foundation/cancellation-token.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvane {

class FocusRuntime;

/// The protection rules of the live controls: which control guards editing or deleting a control, which
/// controls guard quitting, signing out and browser changes (the hardened-quitting checklist), how a protection
/// wait starts or is reused, and how a satisfied requirement becomes a one-hour grant. It holds no protection state
/// of its own beyond open walks and verified partner codes; the waits and grants live in the controls and are
/// saved with them. While it exists the runtime refuses browser changes that a pending checklist step guards.
class FocusRuntimeControlProtection final : public QObject, public MacControlProtectionModel {
    Q_OBJECT
public:
    /// `partnerCodeService` verifies partner codes: the runtime's own account service in the app.
    FocusRuntimeControlProtection(
        FocusRuntime &runtime, QuorvaneAccountService partnerCodeService, QObject *parent = nullptr);
    ~FocusRuntimeControlProtection() override;

    /// What changing `control` requires at `date`. A control whose override is the retired mindful pause, which
    /// has no way to pass, asks for the long wait instead of locking the user out for good.
    [[nodiscard]] static QuorvaneControlProtectionRequirement requirement(const Control &control, Date date);
    /// The requirement for editing or deleting `control`; none when it does not protect its editing at `date`
    /// (not active, or without hardened editing).
    [[nodiscard]] static std::optional<QuorvaneControlProtectionRequirement> editRequirement(
        const Control &control, Date date, const Calendar &calendar);

    [[nodiscard]] QList<MacControlProtectionChecklistItem> quitProtectionChecklist(Date date) const override;
    /// The first checklist item that is not authorised.
    [[nodiscard]] std::optional<MacControlProtectionChecklistItem> nextPendingQuitProtectionItem(Date date) const;
    /// None for an unknown id or a control that does not protect its editing.
    [[nodiscard]] std::optional<QuorvaneControlProtectionRequirement> editProtectionRequirement(
        const QUuid &controlId, Date date) const;
    /// None when no control hardens quitting at `date`.
    [[nodiscard]] std::optional<MacQuitProtectionPresentation> quitProtectionPresentation(Date date) const;

    /// The wait of `seconds` (at least 1) in force for the control: the stored one while it has that length and
    /// is not stale, else a new one from `date`, saved. Throws `ControlNotFound` or the save's error.
    QuorvaneControlProtectionWait beginProtectionWait(const QUuid &controlId, qint64 seconds, Date date);
    /// A partner-code control needs a code verified for it since its last authorisation; the verification is
    /// used up here.
    Control authorizeProtection(const QUuid &controlId, Date date) override;

    /// Asks the web API whether `code` is the partner's current code; on "validated" the control may be
    /// authorised once. Throws `MalformedPartnerCode` for anything but six ASCII digits (nothing is sent), the
    /// API's and the load's errors, or `CancelledError`.
    [[nodiscard]] QCoro::Task<> verifyPartnerCode(QUuid controlId, QString code, CancellationToken token);
    [[nodiscard]] bool hasVerifiedPartnerCode(const QUuid &controlId) const;
    /// Forgets a verification nobody used, as when its tray closes, so it cannot authorise a later request.
    void discardPartnerCodeVerification(const QUuid &controlId);

    [[nodiscard]] QUuid beginProtectionWalk() override;
    void endProtectionWalk(const QUuid &walkId) override;

private:
    [[nodiscard]] QList<Control> liveControls() const;
    [[nodiscard]] bool canAuthorizeProtection(const Control &control, Date date) const;
    /// Saves `control` in place of the stored control of the same id.
    void storeControl(const Control &control, Date date);

    QPointer<FocusRuntime> m_runtime;
    QuorvaneAccountService m_partnerCodeService;
    /// Per open walk, the controls authorised during it and the end of the grant each won.
    QHash<QUuid, QHash<QUuid, Date>> m_walkGrants;
    QSet<QUuid> m_verifiedPartnerCodes;
};

} // namespace quorvane
