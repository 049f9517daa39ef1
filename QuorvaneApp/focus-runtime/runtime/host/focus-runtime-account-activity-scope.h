#pragma once

#include "focus-runtime/runtime/host/focus-runtime-host.h"

namespace quorvane {

/// Raises the host's `isApplyingAccountActivity` for its lifetime, so that publishing a state that is already saved
/// schedules no second save, and puts the earlier value back, also when the publication throws. The host is named
/// in full because this header is read inside code that reaches other types of the same name.
class FocusRuntimeAccountActivityScope {
public:
    explicit FocusRuntimeAccountActivityScope(quorvane::FocusRuntimeHost &host)
        : m_host(host)
        , m_previous(host.isApplyingAccountActivity())
    {
        m_host.setApplyingAccountActivity(true);
    }
    ~FocusRuntimeAccountActivityScope() { m_host.setApplyingAccountActivity(m_previous); }
    FocusRuntimeAccountActivityScope(const FocusRuntimeAccountActivityScope &) = delete;
    FocusRuntimeAccountActivityScope &operator=(const FocusRuntimeAccountActivityScope &) = delete;

private:
    quorvane::FocusRuntimeHost &m_host;
    bool m_previous;
};

} // namespace quorvane
