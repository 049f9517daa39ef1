#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// Why an action of the blocked page was refused. The answer carries only the code, as free text, so this has no
/// JSON coding of its own.
enum class QuorvaneInterruptionFailureReason {
    PendingMissing,
    RequestReplaced,
    SessionNotReady,
    ControlUnavailable,
    PartnerCodeRequired,
    UnexpectedPartnerCode,
    NoWayOut,
    SessionStartFailed,
    PartnerCodeUnverified,
    AccountabilityPartnerRequired,
    PartnerCodeInvalidOrExpired,
    AccountabilityPartnerInactive,
    PersistenceUnavailable,
};

/// Every reason, in declaration order.
[[nodiscard]] QList<QuorvaneInterruptionFailureReason> allFailureReasons();

/// The snake_case code: "pending_missing" … "persistence_unavailable".
[[nodiscard]] QString code(QuorvaneInterruptionFailureReason reason);
/// The reason whose code matches exactly; none for any other text.
[[nodiscard]] std::optional<QuorvaneInterruptionFailureReason> failureReasonFromCode(QStringView code);

/// The message the page is sent with the reason, such as "the unlock is still waiting". The partner-code reasons'
/// texts are those of their usual web API answers; none for `PersistenceUnavailable`, which no refusal sends.
[[nodiscard]] std::optional<QString> defaultMessage(QuorvaneInterruptionFailureReason reason);

} // namespace quorvane
