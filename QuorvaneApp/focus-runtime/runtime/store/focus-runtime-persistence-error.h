#pragma once

#include "foundation/error.h"

namespace quorvane {

/// Why the runtime refused to change or save its stored state.
class FocusRuntimePersistenceError final : public Error {
public:
    enum class Case {
        /// Stored data could not be read; nothing is written until the account data is reloaded.
        RecoveryRequired,
        /// The snapshot read back after writing was missing or different.
        SaveNotConfirmed
    };

    explicit FocusRuntimePersistenceError(Case errorCase)
        : m_case(errorCase)
    {
    }

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const FocusRuntimePersistenceError &a, const FocusRuntimePersistenceError &b)
    {
        return a.m_case == b.m_case;
    }

private:
    Case m_case;
};

} // namespace quorvane
