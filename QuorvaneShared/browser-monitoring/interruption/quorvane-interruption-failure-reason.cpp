/*
 * Keeps the code and message of each refusal reason in one table and answers lookups by scanning
 * it. From a reason to its texts the way leads through `textOf`, which relies on a row for every
 * enumerator. From a code back to a reason the text is compared, and finding nothing is a normal
 * result.
 */
#include "quorvane-interruption-failure-reason.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// A null `message` marks a reason that has no text for the page; `code` is set in every row.
struct ReasonText {
    QuorvaneInterruptionFailureReason reason;
    const char16_t *code;
    const char16_t *message;
};

using Reason = QuorvaneInterruptionFailureReason;

// The rows follow the enum's declaration order, because `allFailureReasons` passes their order on.
// Each code serves both directions, so changing one means that the old text no longer reads back
// as its reason.
constexpr ReasonText reasonTexts[] = {
    {Reason::PendingMissing, u"pending_missing", u"there is no unlock pending anymore"},
    {Reason::RequestReplaced, u"request_replaced", u"This timed wait is no longer current."},
    {Reason::SessionNotReady, u"session_not_ready", u"the unlock is still waiting"},
    {Reason::ControlUnavailable, u"control_unavailable", u"the related control could not be found anymore"},
    {Reason::PartnerCodeRequired, u"partner_code_required", u"this unlock needs a partner code"},
    {Reason::UnexpectedPartnerCode, u"unexpected_partner_code", u"this unlock does not accept a partner code"},
    {Reason::NoWayOut, u"no_way_out", u"No Way Out is enabled."},
    {Reason::SessionStartFailed, u"session_start_failed",
        u"The session could not start. This website remains protected. Try again."},
    {Reason::PartnerCodeUnverified, u"partner_code_unverified", u"Couldn\u2019t verify the partner code. Try again."},
    {Reason::AccountabilityPartnerRequired, u"accountability_partner_required",
        u"Choose an accountability partner in Social first."},
    {Reason::PartnerCodeInvalidOrExpired, u"partner_code_invalid_or_expired",
        u"That code is invalid or expired. Ask your partner for their current code."},
    {Reason::AccountabilityPartnerInactive, u"accountability_partner_inactive",
        u"Your partner\u2019s connection is no longer active. Choose another partner in Social."},
    {Reason::PersistenceUnavailable, u"persistence_unavailable", nullptr},
};

const ReasonText &textOf(Reason reason)
{
    for (const ReasonText &text : reasonTexts) {
        if (text.reason == reason)
            return text;
    }
    // Getting here is undefined behaviour, and the compiler does not check the table against the
    // enum. A new enumerator therefore needs its row before anything asks for its code or message.
    Q_UNREACHABLE();
}

} // namespace

QList<QuorvaneInterruptionFailureReason> allFailureReasons()
{
    QList<QuorvaneInterruptionFailureReason> reasons;
    for (const ReasonText &text : reasonTexts)
        reasons.append(text.reason);
    return reasons;
}

QString code(QuorvaneInterruptionFailureReason reason)
{
    return QString::fromUtf16(textOf(reason).code);
}

std::optional<QuorvaneInterruptionFailureReason> failureReasonFromCode(QStringView code)
{
    for (const ReasonText &text : reasonTexts) {
        // The comparison is case-sensitive: "no_way_out" gives `NoWayOut`, while "No_Way_Out"
        // matches no row.
        if (code == QStringView(text.code))
            return text.reason;
    }
    return std::nullopt;
}

std::optional<QString> defaultMessage(QuorvaneInterruptionFailureReason reason)
{
    const char16_t *message = textOf(reason).message;
    // Tested before the conversion, since `fromUtf16` turns a null pointer into a null string,
    // which would come back as a present but empty message.
    if (!message)
        return std::nullopt;
    return QString::fromUtf16(message);
}

} // namespace quorvane
