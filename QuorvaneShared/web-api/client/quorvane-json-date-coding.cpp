/*
 * Writes and reads a date in the form the given coding selects, a JSON number of seconds or ISO
 * 8601 text.
 */
#include "quorvane-json-date-coding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

Json encodeDate(Date date, QuorvaneJSONDateCoding coding)
{
    switch (coding) {
    case QuorvaneJSONDateCoding::SecondsSinceReference:
        // Spelled out rather than left to the foundation's coding, whose form follows a thread-wide setting.
        return Json(date.secondsSinceReference());
    case QuorvaneJSONDateCoding::Iso8601:
        return Json(toStdString(formatIso8601(date)));
    }
    Q_UNREACHABLE();
}

Date decodeDate(const Json &value, QuorvaneJSONDateCoding coding)
{
    switch (coding) {
    case QuorvaneJSONDateCoding::SecondsSinceReference:
        return Date {decodeValue<double>(value)};
    case QuorvaneJSONDateCoding::Iso8601:
        return decodeAPIDate(value);
    }
    // A new coding needs a case in this switch and in the one in encodeDate, because reaching this
    // point is undefined behaviour.
    Q_UNREACHABLE();
}

Date decodeAPIDate(const Json &value)
{
    // The type is checked first because get_ref on a value that is not a string would fail with
    // the JSON library's own exception.
    if (!value.is_string())
        detail::throwWrongType(value, "string");
    const auto date = parseIso8601(toQString(value.get_ref<const std::string &>()));
    if (!date)
        throw DecodingError(DecodingError::Case::InvalidValue, {}, u"date must be an ISO 8601 timestamp"_s);
    return *date;
}

} // namespace quorvane
