#pragma once

#include "web-api/client/quorvane-account-api-transport.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace quorvane {

/// The production transport over a network access manager (the app passes its one shared manager). Cookies never
/// go through the manager's cookie jar and redirects are not followed, so the session cookie travels only in the
/// request's own header and only to the API origin.
class QuorvaneURLSessionAccountAPITransport final : public QuorvaneAccountAPITransport {
public:
    explicit QuorvaneURLSessionAccountAPITransport(QNetworkAccessManager &session);

    /// An answer that is not HTTP fails with `QuorvaneAPIError` "invalid_response"; a network failure or a passed
    /// deadline with `QuorvaneAccountAPITransportError`.
    [[nodiscard]] QCoro::Task<QuorvaneAccountAPITransportResponse> perform(
        QuorvaneAccountAPIRequest request, CancellationToken token) override;

private:
    QPointer<QNetworkAccessManager> m_session;
};

} // namespace quorvane
