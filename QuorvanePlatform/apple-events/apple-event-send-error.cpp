/*
 * Answers from one stored case in three forms: a number, an identifier and a sentence to show. The
 * three switches must stay in step, because a case missing from one of them falls through to the
 * corrupt-reply answer there. The detail text enters none of them.
 */
#include "apple-event-send-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

AppleEventSendError::AppleEventSendError(Case errorCase, QString detail)
    : m_case(errorCase)
    , m_detail(std::move(detail))
{
}

int AppleEventSendError::number() const
{
    switch (m_case) {
    case Case::ProcessNotFound:
        return processNotFoundErrorNumber;
    case Case::ConnectionInvalid:
        return -609;
    case Case::TimedOut:
        return -1712;
    case Case::CorruptReply:
        return -1702;
    }
    // Reached only when m_case matches no label above; the error then counts as a corrupt reply,
    // as in code() and message().
    return -1702;
}

QString AppleEventSendError::code() const
{
    switch (m_case) {
    case Case::ProcessNotFound:
        return u"process_not_found"_s;
    case Case::ConnectionInvalid:
        return u"connection_invalid"_s;
    case Case::TimedOut:
        return u"timed_out"_s;
    case Case::CorruptReply:
        return u"corrupt_reply"_s;
    }
    return u"corrupt_reply"_s;
}

QString AppleEventSendError::message() const
{
    switch (m_case) {
    case Case::ProcessNotFound:
        return u"The browser isn’t running."_s;
    case Case::ConnectionInvalid:
        return u"The connection to the browser was lost."_s;
    case Case::TimedOut:
        return u"The browser didn’t answer in time."_s;
    case Case::CorruptReply:
        return u"The browser sent an answer that couldn’t be read."_s;
    }
    return u"The browser sent an answer that couldn’t be read."_s;
}

} // namespace quorvane
