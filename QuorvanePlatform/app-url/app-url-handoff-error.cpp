/*
 * Turns a failure case and its detail into a fixed code and a readable sentence, using two
 * separate switches that both need an entry for a new case.
 */
#include "app-url-handoff-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

AppUrlHandoffError::AppUrlHandoffError(Case errorCase, QString detail)
    : m_case(errorCase)
    , m_detail(std::move(detail))
{
}

QString AppUrlHandoffError::code() const
{
    switch (m_case) {
    case Case::NoPrivateDirectory:
        return u"no_private_directory"_s;
    case Case::ForeignPeer:
        return u"foreign_peer"_s;
    case Case::Refused:
        return u"refused"_s;
    case Case::NoAnswer:
        return u"no_answer"_s;
    case Case::InstanceRunning:
        return u"instance_running"_s;
    case Case::SocketFailed:
        return u"socket_failed"_s;
    }
    // Not reached while each case returns above; a value without an entry would make this
    // undefined in release builds.
    Q_UNREACHABLE();
}

QString AppUrlHandoffError::message() const
{
    // The sentences below carry no full stop, because the detail may still follow.
    QString sentence;
    switch (m_case) {
    case Case::NoPrivateDirectory:
        sentence = u"Quorvane needs a runtime directory that only you can open (XDG_RUNTIME_DIR, owned by you, "
                   u"mode 0700) to make sure only one copy runs"_s;
        break;
    case Case::ForeignPeer:
        sentence = u"The Quorvane socket belongs to another user, so nothing was sent to it"_s;
        break;
    case Case::Refused:
        sentence = u"The running Quorvane refused the links it was given"_s;
        break;
    case Case::NoAnswer:
        sentence = u"The running Quorvane did not answer"_s;
        break;
    case Case::InstanceRunning:
        sentence = u"Another Quorvane is already running"_s;
        break;
    case Case::SocketFailed:
        sentence = u"Quorvane could not open its socket for links from other launches"_s;
        break;
    }
    // SocketFailed with the detail "Permission denied" ends in "from other launches (Permission
    // denied).", while an empty detail, as when the running instance answers with a refusal, adds
    // only the full stop.
    if (!m_detail.isEmpty())
        sentence += u" ("_s + m_detail + u')';
    return sentence + u'.';
}

} // namespace quorvane
