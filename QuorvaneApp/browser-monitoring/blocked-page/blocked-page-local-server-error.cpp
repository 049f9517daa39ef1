/*
 * Gives a failure to listen its short code and the message for the user, which names the port but
 * leaves out the system's reason.
 */
#include "blocked-page-local-server-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

BlockedPageLocalServerError::BlockedPageLocalServerError(Case errorCase, quint16 port, QString detail)
    : m_case(errorCase)
    , m_port(port)
    , m_detail(std::move(detail))
{
}

QString BlockedPageLocalServerError::code() const
{
    // With no default branch, a new case needs its own return here and in message(), or it would
    // reach Q_UNREACHABLE.
    switch (m_case) {
    case Case::ListenFailed:
        return u"listen_failed"_s;
    }
    Q_UNREACHABLE();
}

QString BlockedPageLocalServerError::message() const
{
    switch (m_case) {
    case Case::ListenFailed:
        return u"Blocked pages can\u2019t reach Quorvane: its local port %1 couldn\u2019t be opened. Quit any app "
               u"that may be using it and try again."_s.arg(m_port);
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
