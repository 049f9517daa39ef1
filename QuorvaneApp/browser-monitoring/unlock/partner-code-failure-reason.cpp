/*
 * Maps the web API's refusal texts to failure reasons by exact, case-sensitive comparison. An
 * empty optional equals none of the texts, so it reaches the last return just as an unknown text
 * does.
 */
#include "partner-code-failure-reason.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QuorvaneInterruptionFailureReason partnerCodeFailureReason(const std::optional<QString> &apiReason)
{
    if (apiReason == u"partner_required"_s)
        return QuorvaneInterruptionFailureReason::AccountabilityPartnerRequired;
    if (apiReason == u"partner_code_invalid_or_expired"_s)
        return QuorvaneInterruptionFailureReason::PartnerCodeInvalidOrExpired;
    if (apiReason == u"partner_requires_active_connection"_s)
        return QuorvaneInterruptionFailureReason::AccountabilityPartnerInactive;
    return QuorvaneInterruptionFailureReason::PartnerCodeUnverified;
}

} // namespace quorvane
