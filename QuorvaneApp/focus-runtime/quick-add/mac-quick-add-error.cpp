/*
 * Maps the refusal of a typed website to a fixed code and a user-facing sentence, with both
 * switches needing a branch per case.
 */
#include "mac-quick-add-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString MacQuickAddError::code() const
{
    switch (m_case) {
    case Case::InvalidWebsite:
        return u"invalid_website"_s;
    }
    Q_UNREACHABLE();
}

QString MacQuickAddError::message() const
{
    switch (m_case) {
    case Case::InvalidWebsite:
        return u"Enter a valid website outside Quorvane's own domains."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
