/*
 * Models a client call as a value, so that a sequence of calls can be stored in one list and
 * compared. Each operation has its own struct holding copies of the arguments, and a variant holds
 * exactly one of them. `QuorvaneTelemetryRecorder` builds the structs and relies on the implicit
 * constructor to turn them into records.
 */
#pragma once

#include "quorvane-telemetry-event.h"
#include "quorvane-telemetry-exception.h"
#include "telemetry/person/quorvane-telemetry-person-properties-set-once.h"
#include "telemetry/person/quorvane-telemetry-person-properties.h"

#include <variant>

namespace quorvane {

/// One call that reached a recording client, with its arguments.
class QuorvaneTelemetryRecord {
public:
    struct Captured {
        QuorvaneTelemetryEvent event;
        friend bool operator==(const Captured &, const Captured &) = default;
    };
    struct Exception {
        QuorvaneTelemetryException exception;
        friend bool operator==(const Exception &, const Exception &) = default;
    };
    struct Identified {
        QString userID;
        friend bool operator==(const Identified &, const Identified &) = default;
    };
    // Holds the requested state, so opting in and opting out are the same case with a different
    // flag.
    struct Enabled {
        bool isEnabled = false;
        friend bool operator==(const Enabled &, const Enabled &) = default;
    };
    struct PersonProperties {
        QuorvaneTelemetryPersonProperties properties;
        friend bool operator==(const PersonProperties &, const PersonProperties &) = default;
    };
    // Keeps the user ID beside the values because the operation receives both; two records with
    // equal values but different users are unequal.
    struct PersonPropertiesOnce {
        QString userID;
        QuorvaneTelemetryPersonPropertiesSetOnce setOnce;
        friend bool operator==(const PersonPropertiesOnce &, const PersonPropertiesOnce &) = default;
    };
    struct SurfaceViewed {
        QuorvaneTelemetrySurface surface = QuorvaneTelemetrySurface::Home;
        friend bool operator==(const SurfaceViewed &, const SurfaceViewed &) = default;
    };
    // Has no fields, so any two resets compare equal.
    struct Reset {
        friend bool operator==(const Reset &, const Reset &) = default;
    };

    /// Alternatives in the order of the client's operations.
    using Payload = std::variant<Captured, Exception, Identified, Enabled, PersonProperties, PersonPropertiesOnce,
        SurfaceViewed, Reset>;

    /// Implicit, so that a record reads as its case: `QuorvaneTelemetryRecord::Reset{}`.
    template <class Alternative>
    requires std::is_constructible_v<Payload, Alternative> QuorvaneTelemetryRecord(Alternative alternative)
        : payload(std::move(alternative))
    {
    }

    // Comparing payloads first compares which alternative is held, so an `Identified` never equals
    // a `PersonPropertiesOnce`, even for the same user.
    Payload payload;

    friend bool operator==(const QuorvaneTelemetryRecord &, const QuorvaneTelemetryRecord &) = default;
};

} // namespace quorvane
