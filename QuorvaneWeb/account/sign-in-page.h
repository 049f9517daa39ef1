#pragma once

#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The website's page for the app's browser sign-in, at the authorization address the start call hands out
/// ("/auth/desktop?state=…"). No identity provider is reachable from here, so the provider chosen in the app (or the
/// other one, from the page's link) leads to the same local form, which asks for a display name and an e-mail
/// address; submitting it completes the sign-in and ends on a page that says so and sends the browser on to the
/// app's "quorvane://auth/account" callback with the state. Cancelling does the same with "auth_error".
class SignInPage {
public:
    static constexpr char path[] = "/auth/desktop";

    explicit SignInPage(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer show(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer submit(const WebServiceRequest &request);

    WebServiceContext &m_context;
};

} // namespace quorvane
