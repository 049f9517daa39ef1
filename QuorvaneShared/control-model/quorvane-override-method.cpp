/*
 * Holds the availability of each override method, derives the offered list from it, and recognises
 * a move away from the partner code.
 */
#include "quorvane-override-method.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvanePlatformAvailability QuorvaneOverrideMethods::availability(QuorvaneOverrideMethod method)
{
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
    case QuorvaneOverrideMethod::LongWait:
    case QuorvaneOverrideMethod::NoWayOut:
        return QuorvanePlatformAvailability::Both;
    case QuorvaneOverrideMethod::MindfulPause:
        // Keeps this method out of the offered list while its enumerator and stored name remain
        // readable.
        return QuorvanePlatformAvailability::None;
    }
    Q_UNREACHABLE();
}

QList<QuorvaneOverrideMethod> offeredOverrideMethods()
{
    // Offered means available somewhere; deriving it keeps the offered list and the availability table in step.
    QList<QuorvaneOverrideMethod> offered;
    for (const auto option : allCases<QuorvaneOverrideMethod>()) {
        if (availability(option) != QuorvanePlatformAvailability::None)
            offered.append(option);
    }
    return offered;
}

bool isSwitchFromPartnerCode(std::optional<QuorvaneOverrideMethod> from, std::optional<QuorvaneOverrideMethod> to)
{
    // Comparing an empty optional with a value gives false, so absent methods need no separate
    // check. A move to the mindful pause also gives false.
    return from == QuorvaneOverrideMethod::PartnerCode
        && (to == QuorvaneOverrideMethod::LongWait || to == QuorvaneOverrideMethod::NoWayOut);
}

} // namespace quorvane
