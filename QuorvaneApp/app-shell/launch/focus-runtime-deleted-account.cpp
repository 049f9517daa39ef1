/*
 * Forwards both account calls to the runtime through a `QPointer`, which Qt clears when the
 * runtime is destroyed, so a late call stops at the null test.
 */
#include "app-shell/launch/focus-runtime-deleted-account.h"

#include "focus-runtime/runtime/focus-runtime.h"

namespace quorvane {

FocusRuntimeDeletedAccount::FocusRuntimeDeletedAccount(FocusRuntime &runtime)
    : m_runtime(&runtime)
{
}

void FocusRuntimeDeletedAccount::suspendMonitoringSignedOut()
{
    if (m_runtime)
        m_runtime->suspendMonitoringSignedOut();
}

void FocusRuntimeDeletedAccount::reloadAccountData(const QString &accountID)
{
    if (m_runtime)
        m_runtime->reloadAccountData(accountID);
}

} // namespace quorvane
