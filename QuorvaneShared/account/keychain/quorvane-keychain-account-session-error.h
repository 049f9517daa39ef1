#pragma once

#include "foundation/error.h"
#include "keychain/keychain-error.h"

#include <QString>

namespace quorvane {

/// A failure of the keychain session store. `status` is the keychain's own error number; the message tells the
/// user in one sentence what is wrong with their keyring, and never names the session's content.
class QuorvaneKeychainAccountSessionError final : public Error {
public:
    enum class Case {
        /// The keychain refused the operation; `status` says how.
        UnhandledStatus,
        /// The item was found but its data could not be read as bytes.
        InvalidStoredData,
    };

    [[nodiscard]] static QuorvaneKeychainAccountSessionError unhandledStatus(const KeychainError &failure);
    [[nodiscard]] static QuorvaneKeychainAccountSessionError invalidStoredData();

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] int status() const { return m_status; }
    /// No secret service could be reached, so the session cannot be kept at all.
    [[nodiscard]] bool isKeychainUnavailable() const;
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    /// Same case and, for `UnhandledStatus`, the same status.
    friend bool operator==(const QuorvaneKeychainAccountSessionError &a, const QuorvaneKeychainAccountSessionError &b)
    {
        return a.m_case == b.m_case && (a.m_case != Case::UnhandledStatus || a.m_status == b.m_status);
    }

private:
    QuorvaneKeychainAccountSessionError(Case errorCase, KeychainError::Case failure, int status);

    Case m_case;
    KeychainError::Case m_failure;
    int m_status;
};

} // namespace quorvane
