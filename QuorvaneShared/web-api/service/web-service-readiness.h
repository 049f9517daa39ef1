#pragma once

#include "foundation/cancellation-token.h"

#include <qcoro/qcorotask.h>

namespace quorvane {

/// Makes sure the web service behind the app's origins answers before the app relies on it: a blocked tab sent to
/// its page, a request to its API.
class WebServiceReadiness {
public:
    virtual ~WebServiceReadiness() = default;

    /// Completes once the service answers, or once it could not be brought up (the reason is the implementation's
    /// to show); the caller goes on either way. Throws only `CancelledError`.
    [[nodiscard]] virtual QCoro::Task<> ensureAnswering(CancellationToken token) = 0;
};

} // namespace quorvane
