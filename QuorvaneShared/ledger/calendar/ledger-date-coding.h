#pragma once

#include "foundation/json-coding.h"

#include <QList>

#include <concepts>
#include <optional>
#include <string_view>

namespace quorvane {

/// How the document that holds ledger values writes its dates. The runtime's stored state writes seconds since the
/// reference date; the cloud backup writes ISO 8601 text in UTC. A value takes the coding of the document it sits in,
/// so the same record reads back from either.
///
/// ISO 8601 text has whole seconds when the moment has no fraction of a second, and otherwise up to nine digits of
/// the fraction, enough for every moment from 2001-04-08 on to read back bit for bit. Whole-second and fractional
/// text are read alike.
enum class LedgerDateCoding { SecondsSinceReference, Iso8601 };

/// The thread's date encoding that writes and reads dates as `coding` does.
[[nodiscard]] DateEncoding dateEncoding(LedgerDateCoding coding);

[[nodiscard]] Json encodeLedgerDate(Date date, LedgerDateCoding coding);
[[nodiscard]] Date decodeLedgerDateValue(const Json &value, LedgerDateCoding coding);
/// A required date: missing or null throws, naming the key.
[[nodiscard]] Date decodeLedgerDate(const Json &object, std::string_view key, LedgerDateCoding coding);
/// An optional date: missing or null gives no value.
[[nodiscard]] std::optional<Date> decodeOptionalLedgerDate(
    const Json &object, std::string_view key, LedgerDateCoding coding);

/// A value that carries dates and so is coded with the enclosing document's date coding.
template <class T>
concept LedgerDatedValue = requires(const T &value, const Json &json, LedgerDateCoding coding)
{
    {
        T::fromJson(json, coding)
        } -> std::same_as<T>;
    {
        value.toJson(coding)
        } -> std::same_as<Json>;
};

template <LedgerDatedValue T> [[nodiscard]] Json encodeLedgerList(const QList<T> &values, LedgerDateCoding coding)
{
    Json list = Json::array();
    for (const T &value : values)
        list.push_back(value.toJson(coding));
    return list;
}

template <LedgerDatedValue T> [[nodiscard]] QList<T> decodeLedgerListValue(const Json &value, LedgerDateCoding coding)
{
    if (!value.is_array())
        detail::throwWrongType(value, "array");
    QList<T> result;
    result.reserve(static_cast<qsizetype>(value.size()));
    for (std::size_t index = 0; index < value.size(); ++index) {
        try {
            result.append(T::fromJson(value.at(index), coding));
        } catch (const DecodingError &error) {
            throw error.nestedIn(index);
        }
    }
    return result;
}

/// A required list under `key`.
template <LedgerDatedValue T>
[[nodiscard]] QList<T> decodeLedgerList(const Json &object, std::string_view key, LedgerDateCoding coding)
{
    switch (presence(object, key)) {
    case KeyPresence::Missing:
        throw DecodingError(DecodingError::Case::MissingKey, toQString(key));
    case KeyPresence::Null:
        throw DecodingError(DecodingError::Case::NullValue, toQString(key));
    case KeyPresence::Present:
        break;
    }
    try {
        return decodeLedgerListValue<T>(object.find(key).value(), coding);
    } catch (const DecodingError &error) {
        throw error.nestedIn(key);
    }
}

/// A required nested value under `key`.
template <LedgerDatedValue T>
[[nodiscard]] T decodeLedgerValue(const Json &object, std::string_view key, LedgerDateCoding coding)
{
    switch (presence(object, key)) {
    case KeyPresence::Missing:
        throw DecodingError(DecodingError::Case::MissingKey, toQString(key));
    case KeyPresence::Null:
        throw DecodingError(DecodingError::Case::NullValue, toQString(key));
    case KeyPresence::Present:
        break;
    }
    try {
        return T::fromJson(object.find(key).value(), coding);
    } catch (const DecodingError &error) {
        throw error.nestedIn(key);
    }
}

} // namespace quorvane
