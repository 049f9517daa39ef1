/*
 * Turns the stored error case into a code and into a sentence for the user. Neither switch has a
 * default branch, so a new case needs a branch in both.
 */
#include "login-item-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString LoginItemError::code() const
{
    switch (m_case) {
    case Case::ApplicationNotFound:
        return u"login_item_application_not_found"_s;
    case Case::DirectoryNotCreated:
        return u"login_item_directory_not_created"_s;
    case Case::EntryNotWritten:
        return u"login_item_entry_not_written"_s;
    case Case::EntryNotRemoved:
        return u"login_item_entry_not_removed"_s;
    case Case::Refused:
        return u"login_item_refused"_s;
    }
    // Control gets here only with a value that no branch names, which is undefined behaviour.
    Q_UNREACHABLE();
}

QString LoginItemError::message() const
{
    switch (m_case) {
    case Case::ApplicationNotFound:
        return u"Quorvane couldn’t find its own application to open at login."_s;
    case Case::DirectoryNotCreated:
    // Both cases share one sentence; only code() tells them apart.
    case Case::EntryNotWritten:
        return u"Quorvane couldn’t be set to open at login. Try again."_s;
    case Case::EntryNotRemoved:
        return u"Quorvane couldn’t be removed from the apps that open at login. Try again."_s;
    case Case::Refused:
        return u"The system didn’t allow this login item change. Try again."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
