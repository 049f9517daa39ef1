#pragma once

#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The website's page of an invite link ("/join/<code>"), where the app's invite links and QR codes lead: it says
/// who invites, asks a visitor who is not signed in to sign in, and accepts the invite for the visitor with one
/// button, as the web API's accept does. What it shows follows from the state alone (not signed in, the inviter
/// themself, connected, hidden, not yet connected), so the accept's answer sends the browser back to the same
/// address and a reload or a second accept changes nothing.
class JoinPage {
public:
    explicit JoinPage(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer show(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer accept(const WebServiceRequest &request);

    WebServiceContext &m_context;
};

} // namespace quorvane
