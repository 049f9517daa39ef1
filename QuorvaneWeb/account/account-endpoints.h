#pragma once

#include "web-api/web-rate-limit.h"
#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The account endpoints of the web API: sign-in (browser sign-in start and redeem; the identity-token sign-in
/// and link, which need a provider this service cannot reach, are refused), sign-out, the current account,
/// account deletion, the acquisition report, the streak and XP publications and the push device registration.
class AccountEndpoints {
public:
    /// Browser sign-ins started, and redeemed, per minute: each start keeps a row until it expires, and no person
    /// signs in faster than this.
    static constexpr int signInStartsPerMinute = 20;
    static constexpr int redemptionsPerMinute = 30;

    explicit AccountEndpoints(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer refuseIdentityToken(const WebServiceRequest &request, bool isLink);
    [[nodiscard]] WebServiceAnswer startDesktopSignIn(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer redeemDesktopSignIn(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer signOut(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer recordAcquisition(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer deleteAccount(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer currentAccount(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer publishStreak(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer publishXPProjection(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer registerPushDevice(const WebServiceRequest &request, bool isRegistering);

    WebServiceContext &m_context;
    WebRateLimit m_signInStarts {signInStartsPerMinute, 60.0};
    WebRateLimit m_redemptions {redemptionsPerMinute, 60.0};
};

} // namespace quorvane
