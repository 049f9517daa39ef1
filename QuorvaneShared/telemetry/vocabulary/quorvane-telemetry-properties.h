#pragma once

#include "quorvane-telemetry-property-key.h"
#include "quorvane-telemetry-property-value.h"

#include <QList>

#include <initializer_list>
#include <map>
#include <utility>

namespace quorvane {

/// The properties of one event or exception.
struct QuorvaneTelemetryProperties {
    using Values = std::map<QuorvaneTelemetryPropertyKey, QuorvaneTelemetryPropertyValue>;

    QuorvaneTelemetryProperties() = default;
    QuorvaneTelemetryProperties(std::initializer_list<Values::value_type> entries)
        : values(entries)
    {
    }
    explicit QuorvaneTelemetryProperties(Values entries)
        : values(std::move(entries))
    {
    }

    Values values;

    /// An object from each key's raw value to its plain value, in key order.
    [[nodiscard]] Json payload() const;
    /// The same as (raw key, plain value) pairs.
    [[nodiscard]] QList<std::pair<QString, Json>> payloadEntries() const;

    friend bool operator==(const QuorvaneTelemetryProperties &, const QuorvaneTelemetryProperties &) = default;
};

} // namespace quorvane
