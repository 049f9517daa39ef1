#pragma once

#include "foundation/json-forward.h"
#include "foundation/raw-value-enum.h"

#include <QString>

#include <cstdint>
#include <variant>

namespace quorvane {

/// One value of an event property. Built through the named factories, because bool, integers and doubles convert
/// into each other implicitly.
class QuorvaneTelemetryPropertyValue {
public:
    enum class Kind { Boolean, Integer, Number, Token };
    /// Alternatives in the order of `Kind`.
    using Storage = std::variant<bool, std::int64_t, double, QString>;

    [[nodiscard]] static QuorvaneTelemetryPropertyValue boolean(bool value);
    [[nodiscard]] static QuorvaneTelemetryPropertyValue integer(std::int64_t value);
    [[nodiscard]] static QuorvaneTelemetryPropertyValue number(double value);
    [[nodiscard]] static QuorvaneTelemetryPropertyValue token(QString value);

    /// The option's raw value as a token.
    template <HasRawValueTable Option>
    requires std::is_same_v<RawValueOf<Option>, std::u16string_view>
    [[nodiscard]] static QuorvaneTelemetryPropertyValue token(Option option) { return token(rawValue(option)); }

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(m_storage.index()); }
    [[nodiscard]] const Storage &storage() const { return m_storage; }
    /// The token's text; no value for the other kinds.
    [[nodiscard]] std::optional<QString> tokenText() const;
    /// The value as a client sends it: a JSON boolean, integer, number or string.
    [[nodiscard]] Json plainValue() const;

    /// Same kind and equal payloads; a NaN number equals nothing, itself included.
    friend bool operator==(const QuorvaneTelemetryPropertyValue &, const QuorvaneTelemetryPropertyValue &) = default;

private:
    explicit QuorvaneTelemetryPropertyValue(Storage storage)
        : m_storage(std::move(storage))
    {
    }

    Storage m_storage;
};

} // namespace quorvane
