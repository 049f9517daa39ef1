/*
 * Pairs an HTTP status with an API error so that one exception carries both, and offers ready-made
 * pairs for 400, 401 and 404; the code is fixed for each, while the 400 and 404 messages come from
 * the caller.
 */
#include "web-service-refusal.h"

using namespace Qt::StringLiterals;

namespace quorvane {

WebServiceRefusal::WebServiceRefusal(int status, QString code, QString message, std::optional<QString> reason)
    : m_status(status)
    , m_error(std::move(code), std::move(message), std::move(reason))
{
}

const char *WebServiceRefusal::what() const noexcept
{
    return m_error.what();
}

WebServiceRefusal WebServiceRefusal::invalidRequest(QString message)
{
    return {400, u"invalid_request"_s, std::move(message)};
}

WebServiceRefusal WebServiceRefusal::unauthenticated()
{
    return {401, u"unauthenticated"_s, u"sign in to continue"_s};
}

WebServiceRefusal WebServiceRefusal::notFound(QString message)
{
    return {404, u"not_found"_s, std::move(message)};
}

} // namespace quorvane
