/*
 * Throws from inside a coroutine, so the error reaches whoever awaits the task.
 */
#include "previews/preview-refusing-api-transport.h"

#include "web-api/client/quorvane-account-api-transport-error.h"

namespace quorvane {

QCoro::Task<QuorvaneAccountAPITransportResponse> PreviewRefusingAPITransport::perform(
    QuorvaneAccountAPIRequest request, CancellationToken token)
{
    (void)request;
    // A cancelled request reports its cancellation, not a connection failure.
    token.throwIfCancelled();
    throw QuorvaneAccountAPITransportError(QuorvaneAccountAPITransportError::Case::ConnectionFailed, 0);
    // Not reached; `co_return` makes this function a coroutine.
    co_return QuorvaneAccountAPITransportResponse {};
}

} // namespace quorvane
