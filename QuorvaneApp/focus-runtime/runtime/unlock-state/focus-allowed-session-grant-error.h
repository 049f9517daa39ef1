#pragma once

#include "foundation/error.h"

namespace quorvane {

/// Why a pending unlock request was not turned into an allowed session. The caller words it for the user.
class FocusAllowedSessionGrantError final : public Error {
public:
    enum class Case {
        /// The request is gone, not ready, has no way out, or no longer fits the controls and the plan.
        StaleRequest,
        /// The session of this request has already run.
        AlreadyEnded
    };

    explicit FocusAllowedSessionGrantError(Case errorCase)
        : m_case(errorCase)
    {
    }

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    /// A short technical phrase for logs; not shown to the user.
    [[nodiscard]] QString message() const override;

    friend bool operator==(const FocusAllowedSessionGrantError &a, const FocusAllowedSessionGrantError &b)
    {
        return a.m_case == b.m_case;
    }

private:
    Case m_case;
};

} // namespace quorvane
