/*
 * Turns a typed value into the type name and value of a database row, and turns such a row back
 * into a value. Encoding picks the storage class from the value's type and refuses what could not
 * be read back equal; decoding checks the type name first, then the storage class, then the
 * content. Both directions share one strict set of UTF-8 flags, and no state is kept between
 * calls. Encoding errors carry the suite and key, while decoding errors can't, because the decoder
 * is given only the cell.
 */
#include "defaults-value-coding.h"

#include "user-defaults-error.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bit>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane::detail {

namespace {

// `Stateless` makes a sequence cut short at the end an error instead of a remainder kept for a
// next call: the bytes 41 C3 fail. `ConvertInitialBom` keeps a leading mark: EF BB BF 41 decodes
// to U+FEFF and "A", not to "A" alone.
constexpr auto utf8Flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

std::optional<QByteArray> encodeUtf8(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf8, utf8Flags);
    // `encode()` returns a lazy proxy, and naming the type QByteArray is what runs the conversion.
    // With `auto`, `hasError()` would be asked before anything had been converted.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

StoredDefaultsCell textCell(QByteArray type, QByteArray bytes)
{
    return {std::move(type), StoredDefaultsCell::Storage::Text, 0, 0.0, std::move(bytes)};
}

QByteArray rawType(DefaultsValueType type)
{
    return rawValue(type).toUtf8();
}

[[noreturn]] void throwMismatch(const StoredDefaultsCell &cell, const char *expected)
{
    throw DecodingError(DecodingError::Case::WrongType, {},
        u"type \"%1\" needs %2 storage"_s.arg(QString::fromUtf8(cell.type), QString::fromUtf8(expected)));
}

// Must come before any read of the value fields: only the one that `storage` names carries the
// value. An integer cell under the type "double" is refused here, not converted.
void requireStorage(const StoredDefaultsCell &cell, StoredDefaultsCell::Storage storage, const char *name)
{
    if (cell.storage != storage)
        throwMismatch(cell, name);
}

QString decodeText(const StoredDefaultsCell &cell)
{
    requireStorage(cell, StoredDefaultsCell::Storage::Text, "text");
    auto text = decodeUtf8(cell.bytes);
    if (!text)
        throw DecodingError(DecodingError::Case::InvalidValue, {}, u"text is not valid UTF-8"_s);
    // `*text` is not a plain local name, so without the move the return would copy the string.
    return std::move(*text);
}

Json decodeJsonText(const StoredDefaultsCell &cell)
{
    requireStorage(cell, StoredDefaultsCell::Storage::Text, "text");
    // The view borrows the cell's bytes without copying them, which holds because the cell
    // outlives the call.
    return parseJson(std::string_view(cell.bytes.constData(), static_cast<std::size_t>(cell.bytes.size())));
}

// Each element goes through the strict decoder: the lenient one would drop a leading byte-order mark.
QStringList decodeStringArray(const Json &array)
{
    // Iterating over a JSON object visits its values, so without this check {"a":"b"} would be
    // read as a list holding "b".
    if (!array.is_array())
        throw DecodingError(DecodingError::Case::WrongType, {}, u"a string array must be a JSON array"_s);
    QStringList strings;
    strings.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &element : array) {
        // `get_ptr` gives null for an element that is not a string, so a number and a string with
        // bad UTF-8 both end in the one check below.
        const std::string *text = element.get_ptr<const std::string *>();
        std::optional<QString> decoded
            = text ? decodeUtf8(QByteArrayView(text->data(), qsizetype(text->size()))) : std::nullopt;
        // Every earlier element has been appended, so the list's size is the index of the failing
        // one: for ["a", 1] the error names "1".
        if (!decoded)
            throw DecodingError(DecodingError::Case::WrongType, QString::number(strings.size()),
                u"a string array holds only strings"_s);
        strings.append(std::move(*decoded));
    }
    return strings;
}

} // namespace

// Only the field that `storage` names is compared; whatever the other fields hold makes no
// difference.
bool isSameStoredCell(const StoredDefaultsCell &first, const StoredDefaultsCell &second)
{
    if (first.type != second.type || first.storage != second.storage)
        return false;
    switch (first.storage) {
    case StoredDefaultsCell::Storage::Null:
        return true;
    case StoredDefaultsCell::Storage::Integer:
        return first.integer == second.integer;
    case StoredDefaultsCell::Storage::Real:
        // Comparing with `==` would also make a NaN differ from itself, even when its bits are the
        // same.
        return std::bit_cast<std::uint64_t>(first.real) == std::bit_cast<std::uint64_t>(second.real);
    case StoredDefaultsCell::Storage::Text:
    case StoredDefaultsCell::Storage::Blob:
        return first.bytes == second.bytes;
    }
    // Reaching this is undefined behaviour, so a new storage class needs its own case above.
    // Leaving out `default` lets the compiler warn about a missing one.
    Q_UNREACHABLE();
}

StoredDefaultsCell encodeDefaultsValue(const DefaultsValue &value, const QString &suite, const QString &key)
{
    // Returns the error instead of throwing it, so that each refusal is a visible `throw` that
    // ends its path.
    const auto refuse = [&](const QString &reason) -> UserDefaultsError {
        return UserDefaultsError(UserDefaultsError::Case::InvalidValue, suite, key, reason);
    };
    // Shared by doubles and dates, whose cells then differ only in the type name. Infinities pass;
    // only a NaN is refused.
    const auto encodeReal = [&](double number) {
        if (std::isnan(number))
            throw refuse(u"not a number"_s);
        return StoredDefaultsCell {rawType(value.type()), StoredDefaultsCell::Storage::Real, 0, number, {}};
    };

    switch (value.type()) {
    case DefaultsValueType::String: {
        auto bytes = encodeUtf8(std::get<QString>(value.storage()));
        if (!bytes)
            throw refuse(u"text is not valid UTF-16"_s);
        return textCell(rawType(value.type()), std::move(*bytes));
    }
    case DefaultsValueType::Boolean:
        return {rawType(value.type()), StoredDefaultsCell::Storage::Integer, std::get<bool>(value.storage()) ? 1 : 0,
            0.0, {}};
    case DefaultsValueType::Integer:
        return {rawType(value.type()), StoredDefaultsCell::Storage::Integer, std::get<std::int64_t>(value.storage()),
            0.0, {}};
    case DefaultsValueType::Real:
        return encodeReal(std::get<double>(value.storage()));
    case DefaultsValueType::Date:
        return encodeReal(std::get<Date>(value.storage()).secondsSinceReference());
    case DefaultsValueType::Data:
        return {
            rawType(value.type()), StoredDefaultsCell::Storage::Blob, 0, 0.0, std::get<QByteArray>(value.storage())};
    case DefaultsValueType::StringArray: {
        // Starting from an explicit array keeps an empty list an array. A default-constructed
        // `Json` is null, which `decodeStringArray` would refuse.
        Json array = Json::array();
        for (const QString &element : std::get<QStringList>(value.storage())) {
            // Each element is checked before it enters the array, so a lone surrogate is refused
            // here instead of reaching the dump, which would replace invalid bytes silently.
            auto bytes = encodeUtf8(element);
            if (!bytes)
                throw refuse(u"text is not valid UTF-16"_s);
            array.push_back(bytes->toStdString());
        }
        return textCell(rawType(value.type()), QByteArray::fromStdString(dumpJson(array)));
    }
    case DefaultsValueType::Dictionary: {
        const Json &object = std::get<Json>(value.storage());
        if (!object.is_object())
            throw refuse(u"a dictionary must be a JSON object"_s);
        // The same text is parsed back for the comparison and then stored, so the check covers
        // exactly what goes into the row.
        const std::string text = dumpJson(object);
        // JSON has no NaN or infinity and the dump replaces invalid UTF-8, so such a dictionary would come back
        // different from the one the caller meant to store.
        if (parseJson(text) != object)
            throw refuse(u"the dictionary does not survive JSON unchanged"_s);
        return textCell(rawType(value.type()), QByteArray::fromStdString(text));
    }
    }
    Q_UNREACHABLE();
}

DefaultsValue decodeDefaultsCell(const StoredDefaultsCell &cell)
{
    // The name is decoded strictly, so a name with damaged bytes counts as unknown and is not
    // matched after a repair.
    const std::optional<QString> typeName = decodeUtf8(cell.type);
    const std::optional<DefaultsValueType> type = typeName ? fromRawValue<DefaultsValueType>(*typeName) : std::nullopt;
    // Percent-encoding keeps odd bytes visible in the message: a byte FF shows as %FF.
    if (!type)
        throw DecodingError(DecodingError::Case::InvalidValue, {},
            u"unknown type \"%1\""_s.arg(QString::fromUtf8(cell.type.toPercentEncoding())));

    switch (*type) {
    case DefaultsValueType::String:
        return DefaultsValue::string(decodeText(cell));
    case DefaultsValueType::Boolean:
        requireStorage(cell, StoredDefaultsCell::Storage::Integer, "integer");
        // A stored 2 is an error, not another spelling of true, since the encoder writes only 0
        // and 1.
        if (cell.integer != 0 && cell.integer != 1)
            throw DecodingError(DecodingError::Case::InvalidValue, {}, u"a bool is 0 or 1"_s);
        return DefaultsValue::boolean(cell.integer == 1);
    case DefaultsValueType::Integer:
        requireStorage(cell, StoredDefaultsCell::Storage::Integer, "integer");
        return DefaultsValue::integer(cell.integer);
    case DefaultsValueType::Real:
        requireStorage(cell, StoredDefaultsCell::Storage::Real, "real");
        return DefaultsValue::real(cell.real);
    case DefaultsValueType::Date:
        requireStorage(cell, StoredDefaultsCell::Storage::Real, "real");
        // Mirrors the encoder, which stores `secondsSinceReference()` as the real.
        return DefaultsValue::date(Date {cell.real});
    case DefaultsValueType::Data:
        requireStorage(cell, StoredDefaultsCell::Storage::Blob, "blob");
        return DefaultsValue::data(cell.bytes);
    case DefaultsValueType::StringArray:
        return DefaultsValue::stringArray(decodeStringArray(decodeJsonText(cell)));
    case DefaultsValueType::Dictionary: {
        Json object = decodeJsonText(cell);
        // `DefaultsValue::dictionary` checks nothing itself, so the shape has to be checked before
        // the value is built.
        requireObject(object);
        return DefaultsValue::dictionary(std::move(object));
    }
    }
    Q_UNREACHABLE();
}

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, utf8Flags);
    // As in `encodeUtf8`, the named type forces the conversion before the error check. Empty input
    // is valid and gives an empty string, not a missing value.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace quorvane::detail
