#pragma once

#include "web-api/web-service-context.h"
#include "web-api/web-service-routes.h"

namespace quorvane {

/// The control challenge endpoints of the web API: create, preview, accept and claim the pending one. Accepting
/// connects the two accounts and leaves the challenge pending for the accepting account's app.
class ChallengeEndpoints {
public:
    explicit ChallengeEndpoints(WebServiceContext &context);

    void install(WebServiceRoutes &routes);

private:
    [[nodiscard]] WebServiceAnswer create(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer preview(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer accept(const WebServiceRequest &request);
    [[nodiscard]] WebServiceAnswer claimPending(const WebServiceRequest &request);

    WebServiceContext &m_context;
};

} // namespace quorvane
