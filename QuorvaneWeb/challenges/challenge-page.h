#pragma once

#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The website's page of a challenge link ("/challenge/<code>"), where the app's challenge links and QR codes lead:
/// the challenge's name, sites, days and way to unlock, a sign-in for a visitor who is not signed in, an accept that
/// connects the visitor with the sender as the web API's accept does, and then "Open in Quorvane" on the app's own
/// link ("quorvane://challenge/<code>"), whose import opens a ready-to-finish copy. As on the invite page, what it
/// shows follows from the state alone, and the accept's answer sends the browser back to the same address.
class ChallengePage {
public:
    explicit ChallengePage(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer show(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer accept(const WebServiceRequest &request);

    WebServiceContext &m_context;
};

} // namespace quorvane
