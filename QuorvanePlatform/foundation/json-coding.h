#pragma once

#include "date.h"
#include "error.h"
#include "json-forward.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvane {

/// A stored or received document that does not have the expected shape. `keyPath` names where, as dotted keys
/// and array indexes ("pacts.2.schedule.days").
class DecodingError final : public Error {
public:
    enum class Case { MissingKey, NullValue, WrongType, InvalidValue, OutOfRange, Malformed };

    DecodingError(Case errorCase, QString keyPath, QString detail = {});

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] const QString &keyPath() const { return m_keyPath; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

    /// The same error seen from one level up: `parent` goes in front of the key path.
    [[nodiscard]] DecodingError nestedIn(std::string_view parent) const;
    [[nodiscard]] DecodingError nestedIn(std::size_t index) const;

private:
    Case m_case;
    QString m_keyPath;
    QString m_detail;
};

[[nodiscard]] QString toQString(std::string_view text);
[[nodiscard]] std::string toStdString(const QString &text);

/// Parses a whole document; malformed text throws `DecodingError` with `Case::Malformed`.
[[nodiscard]] Json parseJson(std::string_view text);
/// Compact, in the object's key order.
[[nodiscard]] std::string dumpJson(const Json &value);

/// Upper-case, without braces: the stored form of identifiers.
[[nodiscard]] QString uuidString(const QUuid &uuid);
/// Accepts either case, without braces; no value for anything else.
[[nodiscard]] std::optional<QUuid> parseUuid(QStringView text);

/// ISO 8601 in UTC with a "Z": whole seconds when `fractionDigits` is 0, else that many digits of the fraction
/// (at most 9).
[[nodiscard]] QString formatIso8601(Date date, int fractionDigits = 0);
/// Reads whole-second and fractional forms alike, with "Z" or a numeric offset; no value when the text is not one.
[[nodiscard]] std::optional<Date> parseIso8601(QStringView text);

enum class KeyPresence { Missing, Null, Present };

/// Tells a missing key from one set to null. A value that is not an object reads as every key missing.
[[nodiscard]] KeyPresence presence(const Json &object, std::string_view key);
/// Throws `WrongType` unless `value` is an object.
void requireObject(const Json &value);

namespace detail {

[[noreturn]] void throwWrongType(const Json &value, const char *expected);
/// The value under `key`; throws `MissingKey` or `NullValue` naming the key.
[[nodiscard]] const Json &requiredValue(const Json &object, std::string_view key);

template <class T> struct JsonDecoder {
    static T decode(const Json &value)
    {
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception &error) {
            throw DecodingError(DecodingError::Case::WrongType, {}, QString::fromUtf8(error.what()));
        }
    }
};

template <> struct JsonDecoder<bool> {
    static bool decode(const Json &value)
    {
        if (!value.is_boolean())
            throwWrongType(value, "boolean");
        return value.get<bool>();
    }
};

template <> struct JsonDecoder<double> {
    static double decode(const Json &value)
    {
        if (!value.is_number())
            throwWrongType(value, "number");
        return value.get<double>();
    }
};

/// Integers are range-checked here, before any caller does arithmetic with them. An integral float (3.0) reads as
/// its integer, as the stored forms allow.
template <std::integral T>
requires(!std::same_as<T, bool>) struct JsonDecoder<T> {
    static T decode(const Json &value)
    {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                throw DecodingError(DecodingError::Case::OutOfRange, {}, QString::number(number));
            return static_cast<T>(number);
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (!std::in_range<T>(number))
                throw DecodingError(DecodingError::Case::OutOfRange, {}, QString::number(number));
            return static_cast<T>(number);
        }
        if (value.is_number_float()) {
            const double number = value.get<double>();
            if (!std::isfinite(number) || std::trunc(number) != number)
                throwWrongType(value, "integer");
            // 2^63 is exactly representable; anything at or past it is out of every 64-bit range.
            if (number < -9223372036854775808.0 || number >= 9223372036854775808.0
                || !std::in_range<T>(static_cast<std::int64_t>(number)))
                throw DecodingError(DecodingError::Case::OutOfRange, {}, QString::number(number, 'g', 17));
            return static_cast<T>(number);
        }
        throwWrongType(value, "integer");
    }
};

/// Reads an array element by element with `read`; an element's error gets its index in front of its path.
template <class T, class Read> [[nodiscard]] QList<T> decodeList(const Json &value, Read read)
{
    if (!value.is_array())
        throwWrongType(value, "array");
    QList<T> result;
    result.reserve(static_cast<qsizetype>(value.size()));
    for (std::size_t index = 0; index < value.size(); ++index) {
        try {
            result.append(read(value.at(index)));
        } catch (const DecodingError &error) {
            throw error.nestedIn(index);
        }
    }
    return result;
}

template <class T> struct JsonDecoder<QList<T>> {
    static QList<T> decode(const Json &value)
    {
        return decodeList<T>(value, [](const Json &element) { return JsonDecoder<T>::decode(element); });
    }
};

} // namespace detail

/// Reads a whole value strictly: the JSON type must match, integers must fit `T`.
template <class T> [[nodiscard]] T decodeValue(const Json &value)
{
    return detail::JsonDecoder<T>::decode(value);
}

/// The one strict reader of a required key: missing or null throws naming the key, and an error from `read` gets
/// the key in front of its path.
template <class Read>
[[nodiscard]] auto decodeRequired(const Json &object, std::string_view key, Read read)
    -> std::invoke_result_t<Read, const Json &>
{
    const Json &value = detail::requiredValue(object, key);
    try {
        return read(value);
    } catch (const DecodingError &error) {
        throw error.nestedIn(key);
    }
}

/// A required key: missing or null throws, naming the key.
template <class T> [[nodiscard]] T decode(const Json &object, std::string_view key)
{
    return decodeRequired(object, key, [](const Json &value) { return decodeValue<T>(value); });
}

/// An optional key: missing or null gives no value; a value of the wrong shape still throws.
template <class T> [[nodiscard]] std::optional<T> decodeOptional(const Json &object, std::string_view key)
{
    if (presence(object, key) != KeyPresence::Present)
        return std::nullopt;
    return decode<T>(object, key);
}

/// A required integer within `minimum ... maximum`.
template <std::integral T> [[nodiscard]] T decodeInRange(const Json &object, std::string_view key, T minimum, T maximum)
{
    const T value = decode<T>(object, key);
    if (value < minimum || value > maximum)
        throw DecodingError(DecodingError::Case::OutOfRange, toQString(key), QString::number(value));
    return value;
}

template <class T> void encode(Json &object, std::string_view key, const T &value)
{
    object[std::string(key)] = value;
}

/// Writes the key only when there is a value.
template <class T> void encodeOptional(Json &object, std::string_view key, const std::optional<T> &value)
{
    if (value)
        encode(object, key, *value);
}

[[nodiscard]] Json encodeDate(Date date, DateEncoding encoding);
/// A non-finite number, text that is no ISO 8601 date or another JSON type throws `DecodingError`.
[[nodiscard]] Date decodeDateValue(const Json &value, DateEncoding encoding);
/// A required date: missing or null throws, naming the key.
[[nodiscard]] Date decodeDate(const Json &object, std::string_view key, DateEncoding encoding);
/// An optional date: missing or null gives no value.
[[nodiscard]] std::optional<Date> decodeOptionalDate(const Json &object, std::string_view key, DateEncoding encoding);

/// A value that carries dates, and so is coded with the date encoding of the document it sits in.
template <class T>
concept DateCodedValue = requires(const T &value, const Json &json, DateEncoding encoding)
{
    {
        T::fromJson(json, encoding)
        } -> std::same_as<T>;
    {
        value.toJson(encoding)
        } -> std::same_as<Json>;
};

template <DateCodedValue T> [[nodiscard]] Json encodeDatedList(const QList<T> &values, DateEncoding encoding)
{
    Json list = Json::array();
    for (const T &value : values)
        list.push_back(value.toJson(encoding));
    return list;
}

template <DateCodedValue T> [[nodiscard]] QList<T> decodeDatedListValue(const Json &value, DateEncoding encoding)
{
    return detail::decodeList<T>(value, [encoding](const Json &element) { return T::fromJson(element, encoding); });
}

/// A required list under `key`.
template <DateCodedValue T>
[[nodiscard]] QList<T> decodeDatedList(const Json &object, std::string_view key, DateEncoding encoding)
{
    return decodeRequired(
        object, key, [encoding](const Json &value) { return decodeDatedListValue<T>(value, encoding); });
}

/// A list that older documents may lack: missing or null reads as empty.
template <DateCodedValue T>
[[nodiscard]] QList<T> decodeDatedListOrEmpty(const Json &object, std::string_view key, DateEncoding encoding)
{
    if (presence(object, key) != KeyPresence::Present)
        return {};
    return decodeDatedList<T>(object, key, encoding);
}

/// A required nested value under `key`.
template <DateCodedValue T> [[nodiscard]] T decodeDated(const Json &object, std::string_view key, DateEncoding encoding)
{
    return decodeRequired(object, key, [encoding](const Json &value) { return T::fromJson(value, encoding); });
}

/// An optional nested value: missing or null gives no value.
template <DateCodedValue T>
[[nodiscard]] std::optional<T> decodeOptionalDated(const Json &object, std::string_view key, DateEncoding encoding)
{
    if (presence(object, key) != KeyPresence::Present)
        return std::nullopt;
    return decodeDated<T>(object, key, encoding);
}

template <DateCodedValue T>
void encodeOptionalDated(Json &object, std::string_view key, const std::optional<T> &value, DateEncoding encoding)
{
    if (value)
        object[std::string(key)] = value->toJson(encoding);
}

} // namespace quorvane

namespace nlohmann {

template <class T> void adl_serializer<QList<T>>::to_json(quorvane::Json &json, const QList<T> &list)
{
    json = quorvane::Json::array();
    for (const T &element : list)
        json.push_back(element);
}

template <class T> void adl_serializer<QList<T>>::from_json(const quorvane::Json &json, QList<T> &list)
{
    list = quorvane::decodeValue<QList<T>>(json);
}

template <class T> void adl_serializer<std::optional<T>>::to_json(quorvane::Json &json, const std::optional<T> &value)
{
    if (value)
        json = *value;
    else
        json = nullptr;
}

template <class T> void adl_serializer<std::optional<T>>::from_json(const quorvane::Json &json, std::optional<T> &value)
{
    if (json.is_null())
        value.reset();
    else
        value = quorvane::decodeValue<T>(json);
}

} // namespace nlohmann

namespace quorvane {

// The readers nearly every source uses are compiled once, in json-decoders.cpp (qint64 is `long long`,
// std::int64_t `long`).
extern template QString decodeValue<QString>(const Json &);
extern template QString decode<QString>(const Json &, std::string_view);
extern template std::optional<QString> decodeOptional<QString>(const Json &, std::string_view);
extern template bool decodeValue<bool>(const Json &);
extern template bool decode<bool>(const Json &, std::string_view);
extern template std::optional<bool> decodeOptional<bool>(const Json &, std::string_view);
extern template double decodeValue<double>(const Json &);
extern template double decode<double>(const Json &, std::string_view);
extern template std::optional<double> decodeOptional<double>(const Json &, std::string_view);
extern template int decodeValue<int>(const Json &);
extern template int decode<int>(const Json &, std::string_view);
extern template std::optional<int> decodeOptional<int>(const Json &, std::string_view);
extern template long decodeValue<long>(const Json &);
extern template long decode<long>(const Json &, std::string_view);
extern template std::optional<long> decodeOptional<long>(const Json &, std::string_view);
extern template long long decodeValue<long long>(const Json &);
extern template long long decode<long long>(const Json &, std::string_view);
extern template std::optional<long long> decodeOptional<long long>(const Json &, std::string_view);
extern template QUuid decodeValue<QUuid>(const Json &);
extern template QUuid decode<QUuid>(const Json &, std::string_view);
extern template std::optional<QUuid> decodeOptional<QUuid>(const Json &, std::string_view);
extern template Date decodeValue<Date>(const Json &);
extern template Date decode<Date>(const Json &, std::string_view);
extern template std::optional<Date> decodeOptional<Date>(const Json &, std::string_view);
extern template QByteArray decodeValue<QByteArray>(const Json &);
extern template QByteArray decode<QByteArray>(const Json &, std::string_view);
extern template std::optional<QByteArray> decodeOptional<QByteArray>(const Json &, std::string_view);
extern template QStringList decodeValue<QStringList>(const Json &);
extern template QStringList decode<QStringList>(const Json &, std::string_view);
extern template std::optional<QStringList> decodeOptional<QStringList>(const Json &, std::string_view);

} // namespace quorvane

#include "raw-value-json.h"
