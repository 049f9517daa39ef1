#pragma once

#include "foundation/json-coding.h"

#include <QByteArray>

#include <concepts>
#include <optional>
#include <string_view>

namespace quorvane {

/// A type whose JSON holds dates codes itself through these two functions, found by argument-dependent lookup, in
/// place of `to_json`/`from_json`.
template <class T>
concept DateCodedJson = requires(Json &json, const Json &source, const T &value, T &target, DateEncoding coding)
{
    encodeJson(json, value, coding);
    decodeJson(source, target, coding);
};

namespace detail {

template <class T> struct DateCodedJsonCoder {
    static Json encode(const T &value, DateEncoding) { return Json(value); }
    static T decode(const Json &json, DateEncoding) { return decodeValue<T>(json); }
};

template <> struct DateCodedJsonCoder<Date> {
    static Json encode(Date value, DateEncoding coding) { return encodeDate(value, coding); }
    static Date decode(const Json &json, DateEncoding coding) { return decodeDateValue(json, coding); }
};

template <class T> struct DateCodedJsonCoder<QList<T>> {
    static Json encode(const QList<T> &list, DateEncoding coding)
    {
        Json json = Json::array();
        for (const T &element : list)
            json.push_back(DateCodedJsonCoder<T>::encode(element, coding));
        return json;
    }
    static QList<T> decode(const Json &json, DateEncoding coding)
    {
        return decodeList<T>(
            json, [coding](const Json &element) { return DateCodedJsonCoder<T>::decode(element, coding); });
    }
};

template <class T>
requires DateCodedJson<T>
struct DateCodedJsonCoder<T> {
    static Json encode(const T &value, DateEncoding coding)
    {
        Json json = Json::object();
        encodeJson(json, value, coding);
        return json;
    }
    static T decode(const Json &json, DateEncoding coding)
    {
        T value;
        decodeJson(json, value, coding);
        return value;
    }
};

} // namespace detail

template <class T> [[nodiscard]] Json encodeValue(const T &value, DateEncoding coding)
{
    return detail::DateCodedJsonCoder<T>::encode(value, coding);
}

template <class T> [[nodiscard]] T decodeValue(const Json &json, DateEncoding coding)
{
    return detail::DateCodedJsonCoder<T>::decode(json, coding);
}

/// A required key: missing or null throws, naming the key.
template <class T> [[nodiscard]] T decode(const Json &object, std::string_view key, DateEncoding coding)
{
    return decodeRequired(object, key, [coding](const Json &value) { return decodeValue<T>(value, coding); });
}

/// An optional key: missing or null gives no value; a value of the wrong shape still throws.
template <class T>
[[nodiscard]] std::optional<T> decodeOptional(const Json &object, std::string_view key, DateEncoding coding)
{
    if (presence(object, key) != KeyPresence::Present)
        return std::nullopt;
    return decode<T>(object, key, coding);
}

template <class T> void encode(Json &object, std::string_view key, const T &value, DateEncoding coding)
{
    object[std::string(key)] = encodeValue(value, coding);
}

/// Writes the key only when there is a value.
template <class T>
void encodeOptional(Json &object, std::string_view key, const std::optional<T> &value, DateEncoding coding)
{
    if (value)
        encode(object, key, *value, coding);
}

/// A JSON encoder and decoder with one date coding, as the web API client and the stores hold them.
class QuorvaneJSONCoder {
public:
    constexpr explicit QuorvaneJSONCoder(DateEncoding dateCoding)
        : m_dateCoding(dateCoding)
    {
    }

    [[nodiscard]] constexpr DateEncoding dateCoding() const { return m_dateCoding; }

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
    DateEncoding m_dateCoding;
};

} // namespace quorvane
