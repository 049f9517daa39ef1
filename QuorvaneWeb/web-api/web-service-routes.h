#pragma once

#include "web-api/web-service-answer.h"
#include "web-api/web-service-request.h"

#include <functional>

namespace httplib {
class Server;
} // namespace httplib

namespace quorvane {

/// The service's routes on its HTTP server. Each endpoint's answer goes out with the service's common header
/// fields; whatever an endpoint throws becomes an error envelope: a refusal with its own status, malformed input
/// as 400, and any other fault as 500 with one log line.
class WebServiceRoutes {
public:
    using Endpoint = std::function<WebServiceAnswer(const WebServiceRequest &)>;

    /// Also answers the server's own refusals (no route, oversized or unreadable requests) in the web API's error
    /// shape under "/api/", and as plain text elsewhere.
    explicit WebServiceRoutes(httplib::Server &server);

    /// `pattern` is a regular expression for the whole path.
    void get(const char *pattern, Endpoint endpoint);
    void post(const char *pattern, Endpoint endpoint);
    void put(const char *pattern, Endpoint endpoint);
    void remove(const char *pattern, Endpoint endpoint);

    /// The whole HTTP response, ending the connection, that refuses a request before any route saw it: too large,
    /// too slow, or not framed as HTTP. `path` is empty when the request line could not be read.
    [[nodiscard]] static std::string refusalResponse(int status, const std::string &path);

private:
    httplib::Server &m_server;
};

} // namespace quorvane
