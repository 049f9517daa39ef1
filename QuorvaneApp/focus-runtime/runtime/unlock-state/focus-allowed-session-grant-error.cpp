/*
 * Gives each grant refusal a fixed code and a log phrase; neither switch has a default, so a new
 * case must be added to both or it would run into Q_UNREACHABLE.
 */
#include "focus-allowed-session-grant-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString FocusAllowedSessionGrantError::code() const
{
    switch (m_case) {
    case Case::StaleRequest:
        return u"stale_request"_s;
    case Case::AlreadyEnded:
        return u"already_ended"_s;
    }
    Q_UNREACHABLE();
}

QString FocusAllowedSessionGrantError::message() const
{
    switch (m_case) {
    case Case::StaleRequest:
        return u"the unlock request can no longer be granted"_s;
    case Case::AlreadyEnded:
        return u"the session of this unlock request has already run"_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
