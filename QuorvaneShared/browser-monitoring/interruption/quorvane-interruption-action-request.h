#pragma once

#include "browser-monitoring/interruption/quorvane-interruption-action-kind.h"

#include "foundation/json-forward.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

/// The blocked page's answer for one pending unlock request, from the app URL or the loopback endpoint.
struct QuorvaneInterruptionActionRequest {
    QuorvaneInterruptionActionKind kind = QuorvaneInterruptionActionKind::CancelUnlock;
    /// The payload's `requestID`.
    QUuid requestID {};
    /// As the user typed it, unchecked.
    std::optional<QString> partnerCode {};

    friend bool operator==(const QuorvaneInterruptionActionRequest &, const QuorvaneInterruptionActionRequest &)
        = default;
};

/// {"kind", "requestID"} required, "partnerCode" left out when absent; other keys are ignored on reading.
void to_json(Json &json, const QuorvaneInterruptionActionRequest &request);
void from_json(const Json &json, QuorvaneInterruptionActionRequest &request);

} // namespace quorvane
