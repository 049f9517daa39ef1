#pragma once

#include "controls/mac-control-protection-model.h"

#include <QObject>
#include <QPointer>

namespace quorvane {

class FocusRuntime;

/// The quit coordinator's view of the live controls: the hardened-quitting checklist and the one-hour grants that
/// clear its steps. Once the runtime is gone the checklist is empty and every grant fails as an unknown control.
class FocusRuntimeQuitProtection final : public QObject, public MacControlProtectionModel {
    Q_OBJECT
public:
    /// A grant runs this long from the moment it is given.
    static constexpr TimeInterval grantDuration = 3600.0;

    explicit FocusRuntimeQuitProtection(FocusRuntime &runtime, QObject *parent = nullptr);

    [[nodiscard]] QList<MacControlProtectionChecklistItem> quitProtectionChecklist(Date date) const override;
    /// A wait proof counts when the control's stored wait has that duration and is ready and not yet expired at
    /// `date`; a partner's code has been checked by the time this is called. The grant is saved before it shows.
    Control authorizeProtection(const QUuid &controlId, Date date) override;

    /// What changing `control` requires at `date`.
    [[nodiscard]] static QuorvaneControlProtectionRequirement requirement(const Control &control, Date date);

private:
    QPointer<FocusRuntime> m_runtime;
};

} // namespace quorvane
