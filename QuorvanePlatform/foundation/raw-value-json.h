#pragma once

// The JSON coding of enumerations with a raw value table: the raw value is written, and any other value is rejected
// on reading, naming the path. Included by "json-coding.h".

#include "json-coding.h"
#include "raw-value-enum.h"

#include <QString>

#include <cstdint>
#include <type_traits>

namespace nlohmann {

template <class E>
    requires quorvane::HasRawValueTable<E>
void adl_serializer<E, void>::to_json(quorvane::Json &json, E value)
{
    json = quorvane::rawValue(value);
}

template <class E>
    requires quorvane::HasRawValueTable<E>
void adl_serializer<E, void>::from_json(const quorvane::Json &json, E &value)
{
    using Raw = quorvane::RawValueOf<E>;
    if constexpr (std::is_same_v<Raw, std::u16string_view>) {
        const QString text = quorvane::decodeValue<QString>(json);
        const auto parsed = quorvane::fromRawValue<E>(text);
        if (!parsed)
            throw quorvane::DecodingError(quorvane::DecodingError::Case::InvalidValue, {},
                                          QStringLiteral("unknown value \"%1\"").arg(text));
        value = *parsed;
    } else {
        const auto number = quorvane::decodeValue<std::int64_t>(json);
        const auto parsed = quorvane::fromRawValue<E>(number);
        if (!parsed)
            throw quorvane::DecodingError(quorvane::DecodingError::Case::InvalidValue, {},
                                          QStringLiteral("unknown value %1").arg(number));
        value = *parsed;
    }
}

} // namespace nlohmann
