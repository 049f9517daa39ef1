#pragma once

#include "json-forward.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvane {

/// Specialise for an enumeration whose stored form is a raw value:
///
///     template <> struct RawValueTable<QuorvaneWeekday> {
///         static constexpr std::array entries{std::pair{QuorvaneWeekday::Monday, 2}, …};
///     };
///
/// Raw values are `std::u16string_view` (text) or `int` (numbers). The entries' order is the enumeration's
/// all-cases order. JSON coding then writes the raw value and rejects any other value on reading, naming the path.
template <class E>
struct RawValueTable;

template <class E>
concept HasRawValueTable = requires { RawValueTable<E>::entries; };

template <HasRawValueTable E>
using RawValueOf = typename std::remove_cvref_t<decltype(RawValueTable<E>::entries[0].second)>;

/// Every case, in the table's order.
template <HasRawValueTable E>
[[nodiscard]] QList<E> allCases()
{
    QList<E> cases;
    for (const auto &entry : RawValueTable<E>::entries)
        cases.append(entry.first);
    return cases;
}

/// The stored raw value: `QString` for text tables, `int` for number tables.
template <HasRawValueTable E>
[[nodiscard]] auto rawValue(E value)
{
    for (const auto &entry : RawValueTable<E>::entries) {
        if (entry.first == value) {
            if constexpr (std::is_same_v<RawValueOf<E>, std::u16string_view>)
                return QString::fromUtf16(entry.second.data(), static_cast<qsizetype>(entry.second.size()));
            else
                return entry.second;
        }
    }
    Q_UNREACHABLE();
}

/// The case whose raw text matches exactly (case-sensitive).
template <HasRawValueTable E>
    requires std::is_same_v<RawValueOf<E>, std::u16string_view>
[[nodiscard]] std::optional<E> fromRawValue(QStringView text)
{
    for (const auto &entry : RawValueTable<E>::entries) {
        if (QStringView(entry.second.data(), static_cast<qsizetype>(entry.second.size())) == text)
            return entry.first;
    }
    return std::nullopt;
}

template <HasRawValueTable E>
    requires std::is_same_v<RawValueOf<E>, int>
[[nodiscard]] std::optional<E> fromRawValue(std::int64_t number)
{
    for (const auto &entry : RawValueTable<E>::entries) {
        if (entry.second == number)
            return entry.first;
    }
    return std::nullopt;
}

} // namespace quorvane

// Declared with the table so that no file codes an enumeration with a table as its underlying number; defined in
// "raw-value-json.h", which "json-coding.h" includes.
namespace nlohmann {

template <class E>
    requires quorvane::HasRawValueTable<E>
struct adl_serializer<E, void> {
    static void to_json(quorvane::Json &json, E value);
    static void from_json(const quorvane::Json &json, E &value);
};

} // namespace nlohmann
