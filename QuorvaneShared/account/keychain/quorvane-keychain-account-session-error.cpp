/*
 * Wraps a keychain failure by keeping its case and number, from which the code and message are
 * rebuilt on demand through a temporary `KeychainError`. Unreadable stored data has no such
 * failure behind it and gets its own fixed texts.
 */
#include "quorvane-keychain-account-session-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneKeychainAccountSessionError::QuorvaneKeychainAccountSessionError(
    Case errorCase, KeychainError::Case failure, int status)
    : m_case(errorCase)
    , m_failure(failure)
    , m_status(status)
{
}

QuorvaneKeychainAccountSessionError QuorvaneKeychainAccountSessionError::unhandledStatus(const KeychainError &failure)
{
    return {Case::UnhandledStatus, failure.errorCase(), failure.status()};
}

QuorvaneKeychainAccountSessionError QuorvaneKeychainAccountSessionError::invalidStoredData()
{
    // The failure and status only fill the fields: `code` and `message` return before using them
    // in this case, and equality ignores the status.
    return {Case::InvalidStoredData, KeychainError::Case::Failed, 0};
}

bool QuorvaneKeychainAccountSessionError::isKeychainUnavailable() const
{
    return m_case == Case::UnhandledStatus && m_failure == KeychainError::Case::ServiceUnavailable;
}

QString QuorvaneKeychainAccountSessionError::code() const
{
    if (m_case == Case::InvalidStoredData)
        return u"keychain_invalid_stored_data"_s;
    return KeychainError(m_failure, m_status).code();
}

QString QuorvaneKeychainAccountSessionError::message() const
{
    if (m_case == Case::InvalidStoredData)
        return u"Quorvane couldn’t read your saved sign-in from the keyring. Sign in again."_s;
    return KeychainError(m_failure, m_status).message();
}

} // namespace quorvane
