/*
 * Picks the sentence the composer shows for an override method, taking the partner code's wording
 * from the shared accountability copy.
 */
#include "override-composer-notice.h"

#include "control-model/prompts/quorvane-accountability-copy.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString composerNotice(QuorvaneOverrideMethod method)
{
    // Without a default the compiler can warn when a new method has no sentence. MindfulPause
    // keeps one because it is still a value of the enum.
    switch (method) {
    case QuorvaneOverrideMethod::PartnerCode:
        return QuorvaneAccountabilityCopy::partnerCodeSummary();
    case QuorvaneOverrideMethod::LongWait:
        return u"Wait before an over-limit session can start."_s;
    case QuorvaneOverrideMethod::MindfulPause:
        return u"This override is no longer offered."_s;
    case QuorvaneOverrideMethod::NoWayOut:
        return u"Once your time runs out, you can\u2019t override."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
