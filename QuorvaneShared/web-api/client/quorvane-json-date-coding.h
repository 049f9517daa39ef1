#pragma once

#include "foundation/json-coding.h"

#include <QByteArray>

#include <concepts>
#include <optional>
#include <string_view>

namespace quorvane {

/// How a JSON document writes dates. The web API speaks ISO 8601 text; stored documents keep seconds since 2001.
enum class QuorvaneJSONDateCoding { SecondsSinceReference, Iso8601 };

/// ISO 8601 is written in UTC without fractional seconds.
[[nodiscard]] Json encodeDate(Date date, QuorvaneJSONDateCoding coding);
[[nodiscard]] Date decodeDate(const Json &value, QuorvaneJSONDateCoding coding);

/// The web API's date rule: text holding an internet date-time with or without fractional seconds. Another JSON type
/// throws `WrongType`; text that is no such date-time throws `InvalidValue` "date must be an ISO 8601 timestamp".
[[nodiscard]] Date decodeAPIDate(const Json &value);

/// A type whose JSON holds dates codes itself through these two functions, found by argument-dependent lookup, in
/// place of `to_json`/`from_json`.
template <class T>
concept DateCodedJson
    = requires(Json &json, const Json &source, const T &value, T &target, QuorvaneJSONDateCoding coding)
{
    encodeJson(json, value, coding);
    decodeJson(source, target, coding);
};

namespace detail {

template <class T> struct DateCodedJsonCoder {
    static Json encode(const T &value, QuorvaneJSONDateCoding) { return Json(value); }
    static T decode(const Json &json, QuorvaneJSONDateCoding) { return decodeValue<T>(json); }
};

template <> struct DateCodedJsonCoder<Date> {
    static Json encode(Date value, QuorvaneJSONDateCoding coding) { return encodeDate(value, coding); }
    static Date decode(const Json &json, QuorvaneJSONDateCoding coding) { return decodeDate(json, coding); }
};

template <class T> struct DateCodedJsonCoder<QList<T>> {
    static Json encode(const QList<T> &list, QuorvaneJSONDateCoding coding)
    {
        Json json = Json::array();
        for (const T &element : list)
            json.push_back(DateCodedJsonCoder<T>::encode(element, coding));
        return json;
    }
    static QList<T> decode(const Json &json, QuorvaneJSONDateCoding coding)
    {
        if (!json.is_array())
            throwWrongType(json, "array");
        QList<T> list;
        list.reserve(static_cast<qsizetype>(json.size()));
        for (std::size_t index = 0; index < json.size(); ++index) {
            try {
                list.append(DateCodedJsonCoder<T>::decode(json.at(index), coding));
            } catch (const DecodingError &error) {
                throw error.nestedIn(index);
            }
        }
        return list;
    }
};

template <class T>
requires DateCodedJson<T>
struct DateCodedJsonCoder<T> {
    static Json encode(const T &value, QuorvaneJSONDateCoding coding)
    {
        Json json = Json::object();
        encodeJson(json, value, coding);
        return json;
    }
    static T decode(const Json &json, QuorvaneJSONDateCoding coding)
    {
        T value;
        decodeJson(json, value, coding);
        return value;
    }
};

} // namespace detail

template <class T> [[nodiscard]] Json encodeValue(const T &value, QuorvaneJSONDateCoding coding)
{
    return detail::DateCodedJsonCoder<T>::encode(value, coding);
}

template <class T> [[nodiscard]] T decodeValue(const Json &json, QuorvaneJSONDateCoding coding)
{
    return detail::DateCodedJsonCoder<T>::decode(json, coding);
}

/// A required key: missing or null throws, naming the key.
template <class T> [[nodiscard]] T decode(const Json &object, std::string_view key, QuorvaneJSONDateCoding coding)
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
        return decodeValue<T>(object.find(key).value(), coding);
    } catch (const DecodingError &error) {
        throw error.nestedIn(key);
    }
}

/// An optional key: missing or null gives no value; a value of the wrong shape still throws.
template <class T>
[[nodiscard]] std::optional<T> decodeOptional(const Json &object, std::string_view key, QuorvaneJSONDateCoding coding)
{
    if (presence(object, key) != KeyPresence::Present)
        return std::nullopt;
    return decode<T>(object, key, coding);
}

template <class T> void encode(Json &object, std::string_view key, const T &value, QuorvaneJSONDateCoding coding)
{
    object[std::string(key)] = encodeValue(value, coding);
}

/// Writes the key only when there is a value.
template <class T>
void encodeOptional(Json &object, std::string_view key, const std::optional<T> &value, QuorvaneJSONDateCoding coding)
{
    if (value)
        encode(object, key, *value, coding);
}

/// A JSON encoder and decoder with one date coding, as the web API client and the stores hold them.
class QuorvaneJSONCoder {
public:
    constexpr explicit QuorvaneJSONCoder(QuorvaneJSONDateCoding dateCoding)
        : m_dateCoding(dateCoding)
    {
    }

    [[nodiscard]] constexpr QuorvaneJSONDateCoding dateCoding() const { return m_dateCoding; }

    template <class T> [[nodiscard]] Json encodeToJson(const T &value) const
    {
        return encodeValue(value, m_dateCoding);
    }

    /// Compact UTF-8 text.
    template <class T> [[nodiscard]] QByteArray encode(const T &value) const
    {
        return QByteArray::fromStdString(dumpJson(encodeToJson(value)));
    }

    /// Malformed text throws `DecodingError` with `Case::Malformed`.
    template <class T> [[nodiscard]] T decode(const QByteArray &data) const
    {
        return decodeValue<T>(
            parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))), m_dateCoding);
    }

private:
    QuorvaneJSONDateCoding m_dateCoding;
};

} // namespace quorvane
