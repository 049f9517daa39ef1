#pragma once

#include "account/deleted-account-runtime.h"

#include <QPointer>

namespace quorvane {

class FocusRuntime;

/// The hand-over of a deleted account, on the live runtime; nothing happens once the runtime is gone.
class FocusRuntimeDeletedAccount final : public DeletedAccountRuntime {
public:
    explicit FocusRuntimeDeletedAccount(FocusRuntime &runtime);

    void suspendMonitoringSignedOut() override;
    void reloadAccountData(const QString &accountID) override;

private:
    QPointer<FocusRuntime> m_runtime;
};

} // namespace quorvane
