/*
 * Gives each reason for a failed undo its fixed code and log phrase.
 */
#include "mac-control-deletion-undo.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString MacControlDeletionUndoError::code() const
{
    switch (m_case) {
    case Case::AccountChanged:
        return u"account_changed"_s;
    case Case::AlreadyRestored:
        return u"already_restored"_s;
    }
    // With no default label, a compiler that warns about switches can report a new case without
    // text; getting here is undefined behaviour in release builds.
    Q_UNREACHABLE();
}

QString MacControlDeletionUndoError::message() const
{
    switch (m_case) {
    case Case::AccountChanged:
        return u"the deleted control belongs to another account's data"_s;
    case Case::AlreadyRestored:
        return u"the deleted control is already back"_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
