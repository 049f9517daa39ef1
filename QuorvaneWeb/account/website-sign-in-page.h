#pragma once

#include "web-api/web-rate-limit.h"
#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The website's own sign-in, for its pages that act for the visitor (accepting an invite or a challenge): the same
/// form as the app's browser sign-in, a display name and an e-mail address, which signs into the account of that
/// address or makes one. It keeps a website session in the browser and sends it back (with "303 See Other") to the
/// page it came from. Signing out ends that session only; the app's sessions are its own.
class WebsiteSignInPage {
public:
    static constexpr char path[] = "/sign-in";
    static constexpr char signOutPath[] = "/sign-out";
    /// Sign-ins per minute, for the whole service: each makes a session row, and no person signs in faster.
    static constexpr int signInsPerMinute = 20;

    explicit WebsiteSignInPage(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer show(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer submit(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer signOut(const WebServiceRequest &request);

    WebServiceContext &m_context;
    WebRateLimit m_signIns {signInsPerMinute, 60.0};
};

} // namespace quorvane
