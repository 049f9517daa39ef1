/*
 * Builds property values through typed factories and reads them back as text or JSON. Each factory
 * names its variant slot by number, and `kind()` casts that same number to `Kind`, so the slot
 * numbers here, the `Storage` order and the `Kind` order must change together.
 */
#include "quorvane-telemetry-property-value.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvaneTelemetryPropertyValue QuorvaneTelemetryPropertyValue::boolean(bool value)
{
    return QuorvaneTelemetryPropertyValue {Storage {std::in_place_index<0>, value}};
}

QuorvaneTelemetryPropertyValue QuorvaneTelemetryPropertyValue::integer(std::int64_t value)
{
    return QuorvaneTelemetryPropertyValue {Storage {std::in_place_index<1>, value}};
}

QuorvaneTelemetryPropertyValue QuorvaneTelemetryPropertyValue::number(double value)
{
    return QuorvaneTelemetryPropertyValue {Storage {std::in_place_index<2>, value}};
}

QuorvaneTelemetryPropertyValue QuorvaneTelemetryPropertyValue::token(QString value)
{
    return QuorvaneTelemetryPropertyValue {Storage {std::in_place_index<3>, std::move(value)}};
}

std::optional<QString> QuorvaneTelemetryPropertyValue::tokenText() const
{
    if (const auto *text = std::get_if<QString>(&m_storage))
        return *text;
    return std::nullopt;
}

Json QuorvaneTelemetryPropertyValue::plainValue() const
{
    // The visitor sees the stored type itself, so `integer(3)` stays an integer and `number(3.0)`
    // a floating-point value.
    return std::visit([](const auto &value) { return Json(value); }, m_storage);
}

} // namespace quorvane
