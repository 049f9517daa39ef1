#pragma once

#include "foundation/error.h"

#include <QString>

namespace quorvane {

/// A keychain operation that failed. `status` is the keychain service's own error number, kept for logs and for
/// callers that tell failures apart by it; `detail` is its technical text, never shown and never holding a secret.
class KeychainError final : public Error {
public:
    enum class Case {
        /// No secret service answers on the session bus: nothing can be kept, and nothing is kept elsewhere.
        ServiceUnavailable,
        /// The keyring is locked or refused access.
        AccessDenied,
        /// The user closed the keyring's window (to unlock a keyring, or to create one) without answering.
        PromptDismissed,
        Failed,
    };

    KeychainError(Case errorCase, int status, QString detail = {});

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    /// Same case and status; the detail text is not compared.
    friend bool operator==(const KeychainError &a, const KeychainError &b)
    {
        return a.m_case == b.m_case && a.m_status == b.m_status;
    }

private:
    Case m_case;
    int m_status;
    QString m_detail;
};

} // namespace quorvane
