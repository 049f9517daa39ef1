/*
 * Holds each request back until the service check has finished, then hands it to the wrapped
 * transport. If the check throws, the request is not sent.
 */
#include "quorvane-service-ready-account-api-transport.h"

namespace quorvane {

QuorvaneServiceReadyAccountAPITransport::QuorvaneServiceReadyAccountAPITransport(
    std::shared_ptr<QuorvaneAccountAPITransport> transport, std::shared_ptr<WebServiceReadiness> service)
    : m_transport(std::move(transport))
    , m_service(std::move(service))
{
}

QCoro::Task<QuorvaneAccountAPITransportResponse> QuorvaneServiceReadyAccountAPITransport::perform(
    QuorvaneAccountAPIRequest request, CancellationToken token)
{
    // Both stay alive for the request even if this transport goes while it waits.
    const std::shared_ptr<QuorvaneAccountAPITransport> transport = m_transport;
    const std::shared_ptr<WebServiceReadiness> service = m_service;
    co_await service->ensureAnswering(token);
    // Cancellation may arrive while the check is awaited, so the token is tested again before the
    // request is handed on.
    token.throwIfCancelled();
    co_return co_await transport->perform(std::move(request), std::move(token));
}

} // namespace quorvane
