#pragma once

#include "foundation/cancellation-token.h"
#include "web-api/client/quorvane-account-api-request.h"

#include <QByteArray>
#include <QList>

#include <qcoro/qcorotask.h>

namespace quorvane {

/// What an HTTP server answered.
struct QuorvaneAccountAPITransportResponse {
    QByteArray body {};
    int statusCode = 0;
    /// Every header field as received; a field sent several times (Set-Cookie) appears once per value.
    QList<std::pair<QByteArray, QByteArray>> headerFields {};

    friend bool operator==(const QuorvaneAccountAPITransportResponse &, const QuorvaneAccountAPITransportResponse &)
        = default;
};

/// Sends prepared requests. Fails with whatever the network layer reports, or `CancelledError`.
class QuorvaneAccountAPITransport {
public:
    virtual ~QuorvaneAccountAPITransport() = default;

    [[nodiscard]] virtual QCoro::Task<QuorvaneAccountAPITransportResponse> perform(
        QuorvaneAccountAPIRequest request, CancellationToken token)
        = 0;
};

} // namespace quorvane
