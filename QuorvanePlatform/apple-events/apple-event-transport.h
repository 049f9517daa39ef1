#pragma once

#include "apple-event.h"
#include "foundation/cancellation-token.h"
#include "foundation/date.h"

#include <qcoro/qcorotask.h>

namespace quorvane {

/// Delivers events to running processes without blocking the calling thread. Implementations exist per kind of
/// process that can answer events.
class AppleEventTransport {
public:
    virtual ~AppleEventTransport() = default;

    /// Sends `event` to its target process and waits at most `timeout` seconds for the reply, whose parameters come
    /// back as a keyed descriptor ("----" for the result, "errn" and "errs" for an error the process reports).
    /// Throws `AppleEventSendError` when no reply comes, and `CancelledError` once `token` is cancelled.
    [[nodiscard]] virtual QCoro::Task<AppleEventDescriptor> send(
        AppleEvent event, TimeInterval timeout, CancellationToken token)
        = 0;

    /// Whether this app may send events to the process, looked up without ever asking the user: 0 when it may,
    /// -1744 while the user has not decided, -1743 when the user refused, -600 when no such process serves events,
    /// another number for any other failure. Throws `AppleEventSendError` (timed out) when no answer comes within
    /// `timeout` seconds, and `CancelledError` once `token` is cancelled.
    [[nodiscard]] virtual QCoro::Task<qint32> determinePermissionToAutomate(
        qint32 processIdentifier, TimeInterval timeout, CancellationToken token)
        = 0;
};

} // namespace quorvane
