/*
 * Answers without contacting a process: send throws and the permission lookup returns a number,
 * both built from ProcessNotFound.
 */
#include "unreachable-apple-event-transport.h"

#include "apple-event-send-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QCoro::Task<AppleEventDescriptor> UnreachableAppleEventTransport::send(
    AppleEvent event, TimeInterval timeout, CancellationToken token)
{
    Q_UNUSED(timeout);
    // Checked first, so a cancelled token wins over the -600 failure.
    token.throwIfCancelled();
    throw AppleEventSendError(AppleEventSendError::Case::ProcessNotFound,
        u"no event transport for pid "_s + QString::number(event.targetProcess));
    // Never reached, but co_return makes this a coroutine, so the exceptions above surface when
    // the task is awaited.
    co_return AppleEventDescriptor::null();
}

QCoro::Task<qint32> UnreachableAppleEventTransport::determinePermissionToAutomate(
    qint32 processIdentifier, TimeInterval timeout, CancellationToken token)
{
    Q_UNUSED(processIdentifier);
    Q_UNUSED(timeout);
    token.throwIfCancelled();
    co_return AppleEventSendError(AppleEventSendError::Case::ProcessNotFound).number();
}

} // namespace quorvane
