/*
 * Turns an error case into a fixed machine-readable code and an English sentence for display. Both
 * depend on the case alone, so errors that compare equal also give equal texts.
 */
#include "quorvane-account-scoped-store-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneAccountScopedStoreError::QuorvaneAccountScopedStoreError(Case errorCase)
    : m_case(errorCase)
{
}

QString QuorvaneAccountScopedStoreError::code() const
{
    switch (m_case) {
    case Case::InvalidAccountID:
        return u"invalid_account_id"_s;
    case Case::CorruptArchive:
        return u"corrupt_archive"_s;
    case Case::WriteNotConfirmed:
        return u"write_not_confirmed"_s;
    }
    // Reached only when m_case holds no listed enumerator. Without a default label, compilers can
    // warn when a new case is not handled above.
    return u"corrupt_archive"_s;
}

QString QuorvaneAccountScopedStoreError::message() const
{
    switch (m_case) {
    case Case::InvalidAccountID:
        return u"The account couldn’t be identified. Sign in again."_s;
    case Case::CorruptArchive:
        return u"Saved account data couldn’t be read. It was kept as it is."_s;
    case Case::WriteNotConfirmed:
        return u"Your data couldn’t be saved. Try again."_s;
    }
    return u"Your data couldn’t be saved. Try again."_s;
}

} // namespace quorvane
