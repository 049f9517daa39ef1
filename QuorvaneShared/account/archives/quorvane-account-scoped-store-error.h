#pragma once

#include "foundation/error.h"

namespace quorvane {

/// A refused operation of the account-scoped archive store.
class QuorvaneAccountScopedStoreError final : public Error {
public:
    enum class Case {
        /// The account identifier is empty once white space is trimmed.
        InvalidAccountID,
        /// The older combined archive under the base key cannot be read; it is left in place.
        CorruptArchive,
        /// The archive written could not be read back as written (or synchronised); the earlier one was put back.
        WriteNotConfirmed,
    };

    explicit QuorvaneAccountScopedStoreError(Case errorCase);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    friend bool operator==(const QuorvaneAccountScopedStoreError &a, const QuorvaneAccountScopedStoreError &b)
    {
        return a.m_case == b.m_case;
    }

private:
    Case m_case;
};

} // namespace quorvane
