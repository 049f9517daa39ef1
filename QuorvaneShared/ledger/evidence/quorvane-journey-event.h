#pragma once

#include "quorvane-journey-path.h"
#include "quorvane-journey-stage.h"

#include "foundation/json-forward.h"

#include <QUuid>

namespace quorvane {

/// One step of one unlock request.
struct QuorvaneJourneyEvent {
    /// The event's own id.
    QUuid id;
    /// The unlock request's id; the allowed-session evidence of the same request carries it as its `id`.
    QUuid journeyID;
    QUuid controlID;
    QuorvaneJourneyPath path = QuorvaneJourneyPath::Friction;
    QuorvaneJourneyStage stage = QuorvaneJourneyStage::Requested;
    Date occurredAt;

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    [[nodiscard]] static QuorvaneJourneyEvent fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneJourneyEvent &, const QuorvaneJourneyEvent &) = default;
};

void to_json(Json &json, const QuorvaneJourneyEvent &event);
void from_json(const Json &json, QuorvaneJourneyEvent &event);

} // namespace quorvane
