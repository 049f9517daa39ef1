#pragma once

#include "social/partner-codes.h"
#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The social endpoints of the web API: the dashboard and leaderboard pages, invite links, the accountability
/// partner, hiding connections, partner codes and their check.
class SocialEndpoints {
public:
    explicit SocialEndpoints(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer dashboard(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer leaderboardPage(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer previewLink(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer acceptLink(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer setPartner(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer hideConnection(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer partnerCode(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer validatePartnerCode(const WebServiceRequest &request);

    WebServiceContext &m_context;
};

} // namespace quorvane
