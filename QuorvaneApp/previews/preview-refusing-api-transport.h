#pragma once

#include "web-api/client/quorvane-account-api-transport.h"

namespace quorvane {

/// The web API transport of a preview launch. Sample data must never go out under the user's account, so every
/// request fails at once as if there were no connection, and nothing is sent.
class PreviewRefusingAPITransport final : public QuorvaneAccountAPITransport {
public:
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPITransportResponse> perform(
        QuorvaneAccountAPIRequest request, CancellationToken token) override;
};

} // namespace quorvane
