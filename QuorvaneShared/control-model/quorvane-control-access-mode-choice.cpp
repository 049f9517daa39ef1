/*
 * Supplies the title, explanation and platform availability of each access mode, and derives the
 * list of modes to offer from that availability. A new mode needs a case in both text switches as
 * well as its raw value.
 */
#include "quorvane-control-access-mode-choice.h"

#include "foundation/json-coding.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString title(QuorvaneControlAccessModeChoice choice)
{
    switch (choice) {
    case QuorvaneControlAccessModeChoice::AllowSomeTime:
        return u"Allow some time"_s;
    case QuorvaneControlAccessModeChoice::AllowNoTime:
        return u"Allow no time"_s;
    }
    // The switch has no default, so a compiler can warn about an unhandled case. Reaching this
    // point is undefined behaviour, so the value must be one of the named modes.
    Q_UNREACHABLE();
}

QString detailText(QuorvaneControlAccessModeChoice choice)
{
    switch (choice) {
    case QuorvaneControlAccessModeChoice::AllowSomeTime:
        return u"Set a time allowance and add friction before opening."_s;
    case QuorvaneControlAccessModeChoice::AllowNoTime:
        return u"No time is allowed while the control is active."_s;
    }
    Q_UNREACHABLE();
}

// The parameter is unnamed because the answer is the same for every mode.
QuorvanePlatformAvailability availability(QuorvaneControlAccessModeChoice)
{
    return QuorvanePlatformAvailability::Both;
}

QList<QuorvaneControlAccessModeChoice> offeredAccessModeChoices()
{
    // Offered means available somewhere; deriving it keeps the offered list and the availability table in step.
    QList<QuorvaneControlAccessModeChoice> offered;
    for (const auto option : allCases<QuorvaneControlAccessModeChoice>()) {
        // Both modes pass today; one whose availability became `None` would drop out of the list
        // without a change here.
        if (availability(option) != QuorvanePlatformAvailability::None)
            offered.append(option);
    }
    return offered;
}

} // namespace quorvane
