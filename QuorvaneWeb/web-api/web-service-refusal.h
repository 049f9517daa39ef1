#pragma once

#include "web-api/client/quorvane-api-error.h"

#include <exception>

namespace quorvane {

/// A request the service turns down, with the HTTP status and the web API error it answers. Thrown by the
/// endpoints and answered by the routes as an error envelope; nothing the request asked for is kept.
class WebServiceRefusal final : public std::exception {
public:
    WebServiceRefusal(int status, QString code, QString message, std::optional<QString> reason = std::nullopt);

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QuorvaneAPIError &error() const { return m_error; }
    [[nodiscard]] const char *what() const noexcept override;

    /// 400 "invalid_request".
    [[nodiscard]] static WebServiceRefusal invalidRequest(QString message);
    /// 401 "unauthenticated": no live session.
    [[nodiscard]] static WebServiceRefusal unauthenticated();
    /// 404 "not_found".
    [[nodiscard]] static WebServiceRefusal notFound(QString message);

private:
    int m_status;
    QuorvaneAPIError m_error;
};

} // namespace quorvane
