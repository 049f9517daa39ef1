#pragma once

#include "foundation/error.h"

namespace quorvane {

/// Why a protection step of a control could not be completed.
class MacControlProtectionError final : public Error {
public:
    enum class Case {
        /// No control with that id, or not the one whose step is due.
        ControlNotFound,
        /// The control's requirement is not satisfied yet (a wait still running, or no way out at all).
        ProtectionNotReady,
        /// A partner code that is not six ASCII digits; it is never sent.
        MalformedPartnerCode,
    };

    explicit MacControlProtectionError(Case errorCase)
        : m_case(errorCase)
    {
    }

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    Case m_case;
};

} // namespace quorvane
