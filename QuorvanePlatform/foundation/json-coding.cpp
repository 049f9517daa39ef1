/*
 * Reads and writes the JSON forms of text, dates, UUIDs and bytes, and reports bad input as
 * DecodingError. Value readers throw with an empty key path; the keyed and list readers around
 * them catch the error and put their key or index in front, so the path is built from the inside
 * out. The nlohmann serializers at the end plug the same conversions into the library's own get
 * and assignment. Dates have two encodings, and the caller passes the one its document uses.
 */
#include "json-coding.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

DecodingError::DecodingError(Case errorCase, QString keyPath, QString detail)
    : m_case(errorCase)
    , m_keyPath(std::move(keyPath))
    , m_detail(std::move(detail))
{
}

QString DecodingError::code() const
{
    switch (m_case) {
    case Case::MissingKey:
        return u"missing_key"_s;
    case Case::NullValue:
        return u"null_value"_s;
    case Case::WrongType:
        return u"wrong_type"_s;
    case Case::InvalidValue:
        return u"invalid_value"_s;
    case Case::OutOfRange:
        return u"out_of_range"_s;
    case Case::Malformed:
        return u"malformed"_s;
    }
    return u"decoding_failed"_s;
}

QString DecodingError::message() const
{
    const QString where = m_keyPath.isEmpty() ? u"the document"_s : u"\"%1\""_s.arg(m_keyPath);
    QString sentence;
    switch (m_case) {
    case Case::MissingKey:
        sentence = u"The stored data lacks %1."_s.arg(where);
        break;
    case Case::NullValue:
        sentence = u"The stored data has no value for %1."_s.arg(where);
        break;
    case Case::WrongType:
        sentence = u"The stored data has a value of the wrong type at %1."_s.arg(where);
        break;
    case Case::InvalidValue:
        sentence = u"The stored data has an unknown value at %1."_s.arg(where);
        break;
    case Case::OutOfRange:
        sentence = u"The stored data has a value out of range at %1."_s.arg(where);
        break;
    case Case::Malformed:
        sentence = u"The stored data is not valid JSON."_s;
        break;
    }
    // The detail follows the finished sentence: a value 300 that does not fit at "age" ends in: at
    // "age". (300)
    return m_detail.isEmpty() ? sentence : sentence + u" ("_s + m_detail + u")"_s;
}

// Builds the path from the innermost level outwards: "days" nested in 2 becomes "2.days", and that
// nested in "pacts" becomes "pacts.2.days". An error with no path yet takes the parent alone,
// without a dot.
DecodingError DecodingError::nestedIn(std::string_view parent) const
{
    const QString prefix = toQString(parent);
    return DecodingError(m_case, m_keyPath.isEmpty() ? prefix : prefix + u'.' + m_keyPath, m_detail);
}

DecodingError DecodingError::nestedIn(std::size_t index) const
{
    return nestedIn(std::to_string(index));
}

QString toQString(std::string_view text)
{
    // QString::fromUtf8 drops a leading byte-order mark; stored text must come back exactly as it was written.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string toStdString(const QString &text)
{
    return text.toStdString();
}

Json parseJson(std::string_view text)
{
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception &error) {
        // Parse errors, and numbers too large for a double ("1e400").
        throw DecodingError(DecodingError::Case::Malformed, {}, QString::fromUtf8(error.what()));
    }
}

std::string dumpJson(const Json &value)
{
    // Replace rather than throw on invalid UTF-8, so a write never fails halfway.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString uuidString(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(QStringView text)
{
    // QUuid::fromString also takes text in braces, which is 38 characters long; the length test
    // keeps to the plain stored form.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    // fromString reports failure as the null UUID, so a null result counts as parsed only when the
    // text spells out that very UUID.
    if (uuid.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return uuid;
}

QString formatIso8601(Date date, int fractionDigits)
{
    fractionDigits = std::clamp(fractionDigits, 0, 9);
    // Split in seconds since 2001, as the parser joins them, so a date written with nine digits reads back to the
    // same double; going through Unix seconds first would round away the last bits of the fraction.
    constexpr double limit = 8.0e12; // about 250,000 years: keeps the integer conversions below defined
    // Infinite and NaN dates are written as second 0, the reference date, because converting them
    // to an integer below would be undefined.
    const double seconds
        = std::isfinite(date.secondsSinceReference()) ? std::clamp(date.secondsSinceReference(), -limit, limit) : 0.0;
    // floor, not truncation, keeps the fraction at or above zero for dates before 2001: -0.25
    // splits into -1 and 0.75, which prints as 23:59:59.75 with two digits.
    double whole = std::floor(seconds);
    const double fraction = seconds - whole;
    const double scale = std::pow(10.0, fractionDigits);
    auto scaledFraction = static_cast<qint64>(std::llround(fraction * scale));
    // Rounding can fill up the fraction, which then carries into the seconds: 5.9996 with three
    // digits scales to 1000, so it becomes 6 and .000. With no digits the scale is 1, so 5.5
    // becomes 6; a caller that must not round up has to floor the date first.
    if (scaledFraction >= static_cast<qint64>(scale)) {
        whole += 1.0;
        scaledFraction = 0;
    }
    const qint64 unixSeconds = static_cast<qint64>(whole) + static_cast<qint64>(Date::unixEpochOffset);
    const QDateTime dateTime = QDateTime::fromSecsSinceEpoch(unixSeconds, QTimeZone::utc());
    QString text = dateTime.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
    if (fractionDigits > 0)
        text += u'.' + QString::number(scaledFraction).rightJustified(fractionDigits, u'0');
    return text + u'Z';
}

std::optional<Date> parseIso8601(QStringView text)
{
    // A zone is mandatory, since text without one would not name a single moment. The fraction may
    // follow a dot or a comma and has at most nine digits.
    static const QRegularExpression pattern(
        uR"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:[.,](\d{1,9}))?(Z|[+-]\d{2}:?\d{2})$)"_s);
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt());
    const QTime time(match.capturedView(4).toInt(), match.capturedView(5).toInt(), match.capturedView(6).toInt());
    // The pattern checks only digit counts; this rejects dates such as February 30, and hour 24 or
    // second 60.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    const QStringView zone = match.capturedView(8);
    if (zone != u"Z") {
        // Both "+02:00" and "+0200" reduce to "0200", so the outer pairs of digits are the hours
        // and minutes.
        const QString digits = zone.mid(1).toString().remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.right(2).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.front() == u'-' ? -1 : 1);
    }
    // Local time minus its offset is UTC: 12:00:00+02:00 has an offset of 7200 seconds and gives
    // 10:00:00Z.
    const qint64 wholeSeconds = QDateTime(day, time, QTimeZone::utc()).toSecsSinceEpoch() - offsetSeconds;
    // The digit count sets the scale: "25" is 25 / 100 = 0.25 and "025" is 0.025. The fraction is
    // added for dates before 2001 too, matching the floor in formatIso8601.
    double fraction = 0.0;
    if (const QStringView digits = match.capturedView(7); !digits.isEmpty())
        fraction = digits.toString().toDouble() / std::pow(10.0, static_cast<double>(digits.size()));
    // Whole seconds first, then the fraction, so that a date written with enough digits reads back as it was.
    return Date {static_cast<double>(wholeSeconds - static_cast<qint64>(Date::unixEpochOffset)) + fraction};
}

KeyPresence presence(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return KeyPresence::Missing;
    const auto found = object.find(key);
    if (found == object.end())
        return KeyPresence::Missing;
    return found->is_null() ? KeyPresence::Null : KeyPresence::Present;
}

// A decoder whose keys are all optional needs this check, because presence() reports every key of
// a non-object as missing and the wrong shape would pass as an empty document.
void requireObject(const Json &value)
{
    if (!value.is_object())
        detail::throwWrongType(value, "object");
}

namespace detail {

void throwWrongType(const Json &value, const char *expected)
{
    // The path stays empty because the value does not know where it sits; decodeRequired or
    // decodeList adds that on the way out.
    throw DecodingError(DecodingError::Case::WrongType, {},
        u"expected %1, found %2"_s.arg(QString::fromUtf8(expected), QString::fromUtf8(value.type_name())));
}

const Json &requiredValue(const Json &object, std::string_view key)
{
    switch (presence(object, key)) {
    case KeyPresence::Missing:
        throw DecodingError(DecodingError::Case::MissingKey, toQString(key));
    case KeyPresence::Null:
        throw DecodingError(DecodingError::Case::NullValue, toQString(key));
    case KeyPresence::Present:
        break;
    }
    // The switch has thrown unless the key exists, so the iterator can be dereferenced. The result
    // refers into the object and must not outlive it.
    return object.find(key).value();
}

} // namespace detail

namespace {
// ISO 8601 text as written here has a four-digit year; moments outside years 1 to 9999 are written at the nearest
// end of that range rather than as text no reader accepts.
constexpr Date earliestIsoDate {-63113904000.0}; // 0001-01-01T00:00:00Z
constexpr Date latestIsoDate {252423993599.0}; // 9999-12-31T23:59:59Z
} // namespace

Json encodeDate(Date date, DateEncoding encoding)
{
    switch (encoding) {
    case DateEncoding::SecondsSinceReference:
        return Json(date.secondsSinceReference());
    case DateEncoding::Iso8601: {
        const double seconds = date.secondsSinceReference();
        // NaN is tested explicitly because its comparisons are all false; it would otherwise reach
        // formatIso8601 and come out as the 2001 reference date. It is written as the earliest
        // date, like negative infinity, while positive infinity becomes the latest.
        Date written = date;
        if (std::isnan(seconds) || seconds < earliestIsoDate.secondsSinceReference())
            written = earliestIsoDate;
        else if (seconds > latestIsoDate.secondsSinceReference())
            written = latestIsoDate;
        // Down to the whole second, as the other writers of these documents do, so a moment is never written as
        // one that has not come yet.
        return Json(formatIso8601(Date {std::floor(written.secondsSinceReference())}).toStdString());
    }
    }
    // Each encoding handled above returns. A new DateEncoding value needs its own case here and in
    // decodeDateValue, since reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

Date decodeDateValue(const Json &value, DateEncoding encoding)
{
    switch (encoding) {
    case DateEncoding::SecondsSinceReference: {
        const double seconds = decodeValue<double>(value);
        // Parsed text cannot yield an infinity, but a Json value built in memory can hold one.
        if (!std::isfinite(seconds))
            throw DecodingError(DecodingError::Case::InvalidValue, {}, u"date is not finite"_s);
        return Date {seconds};
    }
    case DateEncoding::Iso8601: {
        if (!value.is_string())
            detail::throwWrongType(value, "string");
        const auto date = parseIso8601(toQString(value.get_ref<const std::string &>()));
        if (!date)
            throw DecodingError(DecodingError::Case::InvalidValue, {}, u"date must be an ISO 8601 timestamp"_s);
        return *date;
    }
    }
    Q_UNREACHABLE();
}

Date decodeDate(const Json &object, std::string_view key, DateEncoding encoding)
{
    return decodeRequired(object, key, [encoding](const Json &value) { return decodeDateValue(value, encoding); });
}

std::optional<Date> decodeOptionalDate(const Json &object, std::string_view key, DateEncoding encoding)
{
    // Only absence is forgiven: a key that is present with a bad date still throws through
    // decodeDate.
    if (presence(object, key) != KeyPresence::Present)
        return std::nullopt;
    return decodeDate(object, key, encoding);
}

// Generic conversions have no way to pass an encoding, so they use seconds since the reference
// date. Documents with ISO 8601 dates must go through encodeDate and decodeDate instead.
void to_json(Json &json, const Date &date)
{
    json = encodeDate(date, DateEncoding::SecondsSinceReference);
}

void from_json(const Json &json, Date &date)
{
    date = decodeDateValue(json, DateEncoding::SecondsSinceReference);
}

} // namespace quorvane

namespace nlohmann {

void adl_serializer<QString>::to_json(quorvane::Json &json, const QString &text)
{
    json = text.toStdString();
}

void adl_serializer<QString>::from_json(const quorvane::Json &json, QString &text)
{
    // The check comes before get_ref, which would throw the library's own exception on another
    // type. A DecodingError is not a nlohmann exception, so it passes through the catch in
    // JsonDecoder with its case intact.
    if (!json.is_string())
        quorvane::detail::throwWrongType(json, "string");
    text = quorvane::toQString(json.get_ref<const std::string &>());
}

void adl_serializer<QUuid>::to_json(quorvane::Json &json, const QUuid &uuid)
{
    json = quorvane::uuidString(uuid).toStdString();
}

void adl_serializer<QUuid>::from_json(const quorvane::Json &json, QUuid &uuid)
{
    if (!json.is_string())
        quorvane::detail::throwWrongType(json, "UUID string");
    const auto parsed = quorvane::parseUuid(quorvane::toQString(json.get_ref<const std::string &>()));
    // The target is assigned only after a successful parse, so a failed read leaves it unchanged.
    if (!parsed)
        throw quorvane::DecodingError(quorvane::DecodingError::Case::InvalidValue, {}, u"not a UUID"_s);
    uuid = *parsed;
}

void adl_serializer<QByteArray>::to_json(quorvane::Json &json, const QByteArray &data)
{
    json = data.toBase64().toStdString();
}

void adl_serializer<QByteArray>::from_json(const quorvane::Json &json, QByteArray &data)
{
    if (!json.is_string())
        quorvane::detail::throwWrongType(json, "Base64 string");
    const auto &text = json.get_ref<const std::string &>();
    // Without the abort option Qt skips characters outside the alphabet, and damaged text would
    // decode to wrong bytes instead of failing.
    auto result
        = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw quorvane::DecodingError(quorvane::DecodingError::Case::InvalidValue, {}, u"not Base64"_s);
    data = std::move(*result);
}

} // namespace nlohmann
