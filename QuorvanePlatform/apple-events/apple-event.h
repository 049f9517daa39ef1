#pragma once

#include "apple-event-descriptor.h"

#include <QtGlobal>

namespace quorvane {

/// One event addressed to one process. The parameters are a record keyed by their keywords ("----" for the direct
/// object).
struct AppleEvent {
    FourCharCode eventClass = appleEventCodes::coreEventClass;
    FourCharCode eventID = 0;
    qint32 targetProcess = 0;
    /// -1 lets the transport assign one.
    qint32 returnID = -1;
    /// 0 for no transaction.
    qint32 transactionID = 0;
    /// Whether a target that is still starting, and cannot take events yet, is waited for until the timeout.
    /// Without, the event fails at once as if the process served no events (-600); a later one finds it ready.
    bool waitsForStartingProcess = true;
    AppleEventDescriptor parameters = AppleEventDescriptor::record();

    void setParameter(FourCharCode keyword, AppleEventDescriptor descriptor)
    {
        parameters.setDescriptorForKeyword(keyword, std::move(descriptor));
    }
    [[nodiscard]] std::optional<AppleEventDescriptor> parameter(FourCharCode keyword) const
    {
        return parameters.descriptorForKeyword(keyword);
    }

    friend bool operator==(const AppleEvent &, const AppleEvent &) = default;
};

} // namespace quorvane
