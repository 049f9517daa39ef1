/*
 * Turns a failure's case into a code for programs and logs and a sentence for the user. Status and
 * detail enter neither text, so errors of the same case read alike whatever the service reported.
 */
#include "keychain-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

KeychainError::KeychainError(Case errorCase, int status, QString detail)
    : m_case(errorCase)
    , m_status(status)
    , m_detail(std::move(detail))
{
}

QString KeychainError::code() const
{
    switch (m_case) {
    case Case::ServiceUnavailable:
        return u"keychain_unavailable"_s;
    case Case::AccessDenied:
        return u"keychain_access_denied"_s;
    case Case::PromptDismissed:
        return u"keychain_prompt_dismissed"_s;
    case Case::Failed:
        return u"keychain_failed"_s;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new case lacks its branch; message() is built the same way and needs the
    // same addition.
    return u"keychain_failed"_s;
}

QString KeychainError::message() const
{
    switch (m_case) {
    case Case::ServiceUnavailable:
        // Two short lines: the sign-in pages show at most two lines of a message.
        return u"Quorvane can’t reach a keyring to keep you signed in. Start GNOME Keyring or KWallet, then try again."_s;
    case Case::AccessDenied:
        return u"Quorvane couldn’t open your keyring. Unlock it and try again."_s;
    case Case::PromptDismissed:
        return u"The keyring’s window was closed, so Quorvane can’t keep you signed in. Try again and answer it."_s;
    case Case::Failed:
        return u"Quorvane couldn’t use your keyring. Try again."_s;
    }
    return u"Quorvane couldn’t use your keyring. Try again."_s;
}

} // namespace quorvane
