/*
 * Gives a failed request a fixed code for programs and a sentence for people, both chosen by the
 * error case alone; the network layer's number affects neither.
 */
#include "quorvane-account-api-transport-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneAccountAPITransportError::QuorvaneAccountAPITransportError(Case errorCase, int networkError)
    : m_case(errorCase)
    , m_networkError(networkError)
{
}

QString QuorvaneAccountAPITransportError::code() const
{
    switch (m_case) {
    case Case::TimedOut:
        return u"timed_out"_s;
    case Case::ConnectionFailed:
        return u"connection_failed"_s;
    case Case::SecureConnectionFailed:
        return u"secure_connection_failed"_s;
    case Case::Other:
        return u"network_error"_s;
    }
    // Reached only by a value outside the enumerators, as each named case returns above. Without a
    // `default` label, compilers can warn when a new case is not handled here.
    return u"network_error"_s;
}

QString QuorvaneAccountAPITransportError::message() const
{
    switch (m_case) {
    case Case::TimedOut:
        return u"The server took too long to answer. Try again."_s;
    case Case::ConnectionFailed:
        return u"Couldn’t reach the server. Check your connection and try again."_s;
    case Case::SecureConnectionFailed:
        return u"Couldn’t set up a secure connection to the server. Try again."_s;
    case Case::Other:
        return u"The network request failed. Try again."_s;
    }
    return u"The network request failed. Try again."_s;
}

} // namespace quorvane
