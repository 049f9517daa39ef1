/*
 * Gives every exception a code and a message, with fallbacks for those not derived from Error.
 */
#include "error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

const char *Error::what() const noexcept
{
    // Building the text can throw, and an exception leaving a noexcept function would terminate
    // the program.
    try {
        if (m_what.empty())
            m_what = (code() + u": "_s + message()).toStdString();
        return m_what.c_str();
    } catch (...) {
        return "quorvane error";
    }
}

QString errorCode(const std::exception &error)
{
    if (const auto *typed = dynamic_cast<const Error *>(&error))
        return typed->code();
    return u"unknown"_s;
}

QString errorMessage(const std::exception &error)
{
    if (const auto *typed = dynamic_cast<const Error *>(&error))
        return typed->message();
    return QString::fromUtf8(error.what());
}

} // namespace quorvane
