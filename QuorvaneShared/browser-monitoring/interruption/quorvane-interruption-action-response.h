#pragma once

#include "browser-monitoring/interruption/quorvane-interruption-failure-reason.h"
#include "browser-monitoring/interruption/quorvane-interruption-timed-wait.h"

#include "foundation/json-forward.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

/// The answer to an action of the blocked page; the page shows `errorMessage` as it is.
struct QuorvaneInterruptionActionResponse {
    bool ok = false;
    std::optional<QString> errorMessage {};
    /// The code of a `QuorvaneInterruptionFailureReason`, kept as text so that a code this side does not know still
    /// reads.
    std::optional<QString> errorReason {};
    /// The request answered.
    std::optional<QUuid> requestID {};
    std::optional<QuorvaneInterruptionTimedWait> timedWait {};

    /// `ok` and nothing else.
    [[nodiscard]] static QuorvaneInterruptionActionResponse succeeded();
    /// Not `ok`, with the message and, when given, the reason's code.
    [[nodiscard]] static QuorvaneInterruptionActionResponse failed(
        QString message, std::optional<QuorvaneInterruptionFailureReason> reason = std::nullopt);
    /// Not `ok`, with the reason's code and the message the page shows for it.
    [[nodiscard]] static QuorvaneInterruptionActionResponse refused(QuorvaneInterruptionFailureReason reason);
    /// A copy naming the request it answers.
    [[nodiscard]] QuorvaneInterruptionActionResponse withRequestID(const QUuid &id) const;

    friend bool operator==(const QuorvaneInterruptionActionResponse &, const QuorvaneInterruptionActionResponse &)
        = default;
};

/// {"ok"} always; "errorMessage", "errorReason", "requestID" and "timedWait" left out when absent.
void to_json(Json &json, const QuorvaneInterruptionActionResponse &response);
void from_json(const Json &json, QuorvaneInterruptionActionResponse &response);

} // namespace quorvane
