#pragma once

#include "focus-runtime/runtime/focus-runtime.h"

namespace quorvane {

/// Raises the runtime's `isApplyingAccountActivity` for its lifetime, so that publishing a state that is already
/// saved schedules no second save, and puts the earlier value back, also when the publication throws.
class FocusRuntime::AccountActivityScope {
public:
    explicit AccountActivityScope(FocusRuntime &runtime)
        : m_runtime(runtime)
        , m_previous(runtime.m_isApplyingAccountActivity)
    {
        m_runtime.m_isApplyingAccountActivity = true;
    }
    ~AccountActivityScope() { m_runtime.m_isApplyingAccountActivity = m_previous; }
    AccountActivityScope(const AccountActivityScope &) = delete;
    AccountActivityScope &operator=(const AccountActivityScope &) = delete;

private:
    FocusRuntime &m_runtime;
    bool m_previous;
};

} // namespace quorvane
