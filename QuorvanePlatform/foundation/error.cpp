#include "error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

const char *Error::what() const noexcept
{
    try {
        if (m_what.empty())
            m_what = (code() + u": "_s + message()).toStdString();
        return m_what.c_str();
    } catch (...) {
        return "quorvane error";
    }
}

} // namespace quorvane
