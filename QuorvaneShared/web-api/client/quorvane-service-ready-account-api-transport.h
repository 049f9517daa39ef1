#pragma once

#include "web-api/client/quorvane-account-api-transport.h"
#include "web-api/service/web-service-readiness.h"

#include <memory>

namespace quorvane {

/// Sends each request through `transport` once `service` has had its chance to come up, so that the first request
/// of a launch (or the first after the service stopped) finds it answering. A service that could not be brought up
/// fails the request as the network would.
class QuorvaneServiceReadyAccountAPITransport final : public QuorvaneAccountAPITransport {
public:
    QuorvaneServiceReadyAccountAPITransport(
        std::shared_ptr<QuorvaneAccountAPITransport> transport, std::shared_ptr<WebServiceReadiness> service);

    [[nodiscard]] QCoro::Task<QuorvaneAccountAPITransportResponse> perform(
        QuorvaneAccountAPIRequest request, CancellationToken token) override;

private:
    std::shared_ptr<QuorvaneAccountAPITransport> m_transport;
    std::shared_ptr<WebServiceReadiness> m_service;
};

} // namespace quorvane
