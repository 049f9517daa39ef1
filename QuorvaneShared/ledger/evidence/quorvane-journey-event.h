#pragma once

#include "quorvane-journey-path.h"
#include "quorvane-journey-stage.h"

#include "ledger/calendar/ledger-date-coding.h"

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

    [[nodiscard]] Json toJson(LedgerDateCoding coding = LedgerDateCoding::SecondsSinceReference) const;
    [[nodiscard]] static QuorvaneJourneyEvent fromJson(
        const Json &json, LedgerDateCoding coding = LedgerDateCoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneJourneyEvent &, const QuorvaneJourneyEvent &) = default;
};

void to_json(Json &json, const QuorvaneJourneyEvent &event);
void from_json(const Json &json, QuorvaneJourneyEvent &event);

} // namespace quorvane
