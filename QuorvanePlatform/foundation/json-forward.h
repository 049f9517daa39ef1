#pragma once

// What a header needs to declare JSON coding without parsing the JSON library: the `Json` type, the date encodings
// and the declarations of our conversions of Qt and standard types. Sources that code include "json-coding.h".
// The conversions are declared here, not only where they are defined, so that no file can see `Json` without them
// and fall back to the library's own conversions.

#include "date.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include <QtContainerFwd>

QT_BEGIN_NAMESPACE
class QByteArray;
class QString;
class QUuid;
QT_END_NAMESPACE

namespace quorvane {

using Json = nlohmann::ordered_json;

/// How a document writes its dates. Stored state keeps seconds since the reference date as a JSON number, written
/// with round-trip precision. The web API and backup files write ISO 8601 text in UTC, in whole seconds with a "Z", as
/// the other programs that read them expect (a fraction of a second is dropped); text with a fraction of a second or a
/// numeric offset is read too.
enum class DateEncoding { SecondsSinceReference, Iso8601 };

// Dates in documents without a date encoding of their own (user defaults, stored state) are seconds since the
// reference date.
void to_json(Json &json, const Date &date);
void from_json(const Json &json, Date &date);

} // namespace quorvane

namespace nlohmann {

template <> struct adl_serializer<QString> {
    static void to_json(quorvane::Json &json, const QString &text);
    static void from_json(const quorvane::Json &json, QString &text);
};

/// Upper-case text without braces.
template <> struct adl_serializer<QUuid> {
    static void to_json(quorvane::Json &json, const QUuid &uuid);
    static void from_json(const quorvane::Json &json, QUuid &uuid);
};

/// Base64 text.
template <> struct adl_serializer<QByteArray> {
    static void to_json(quorvane::Json &json, const QByteArray &data);
    static void from_json(const quorvane::Json &json, QByteArray &data);
};

// Defined in "json-coding.h".
template <class T> struct adl_serializer<QList<T>> {
    static void to_json(quorvane::Json &json, const QList<T> &list);
    static void from_json(const quorvane::Json &json, QList<T> &list);
};

/// An empty optional is null.
template <class T> struct adl_serializer<std::optional<T>> {
    static void to_json(quorvane::Json &json, const std::optional<T> &value);
    static void from_json(const quorvane::Json &json, std::optional<T> &value);
};

} // namespace nlohmann
