#pragma once

#include "focus-runtime/runtime/focus-runtime.h"
#include "focus-runtime/runtime/host/focus-runtime-account-activity-scope.h"

namespace quorvane {

/// The host's scope for those that hold the runtime itself rather than its host.
class FocusRuntime::AccountActivityScope final : public FocusRuntimeAccountActivityScope {
public:
    explicit AccountActivityScope(FocusRuntime &runtime)
        : FocusRuntimeAccountActivityScope(runtime)
    {
    }
};

} // namespace quorvane
