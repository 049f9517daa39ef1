/*
 * Maps each protection error case to a fixed code and a sentence for the user, through switches
 * without a default, so a new case needs a branch in both or it runs into Q_UNREACHABLE, which is
 * undefined behaviour in a release build.
 */
#include "mac-control-protection-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString MacControlProtectionError::code() const
{
    switch (m_case) {
    case Case::ControlNotFound:
        return u"control_not_found"_s;
    case Case::ProtectionNotReady:
        return u"protection_not_ready"_s;
    case Case::MalformedPartnerCode:
        return u"malformed_partner_code"_s;
    }
    Q_UNREACHABLE();
}

QString MacControlProtectionError::message() const
{
    switch (m_case) {
    case Case::ControlNotFound:
        return u"This control is no longer available."_s;
    case Case::ProtectionNotReady:
        return u"This control’s protection isn’t ready to be lifted yet."_s;
    case Case::MalformedPartnerCode:
        return u"Enter the 6 digits of your partner’s code."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
