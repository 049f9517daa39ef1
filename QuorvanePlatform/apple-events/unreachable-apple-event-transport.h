#pragma once

#include "apple-event-transport.h"

namespace quorvane {

/// The transport where no process can be reached by events: every event fails as sent to a process that serves
/// none (-600), and so does every permission lookup. Browsers then show as not running for automation.
class UnreachableAppleEventTransport final : public AppleEventTransport {
public:
    [[nodiscard]] QCoro::Task<AppleEventDescriptor> send(
        AppleEvent event, TimeInterval timeout, CancellationToken token) override;
    [[nodiscard]] QCoro::Task<qint32> determinePermissionToAutomate(
        qint32 processIdentifier, TimeInterval timeout, CancellationToken token) override;
};

} // namespace quorvane
