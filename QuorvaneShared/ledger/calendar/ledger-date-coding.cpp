#include "ledger-date-coding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {
// ISO 8601 text as written here has a four-digit year; moments outside years 1 to 9999 are written at the nearest
// end of that range rather than as text no reader accepts.
constexpr Date earliestIsoDate {-63113904000.0}; // 0001-01-01T00:00:00Z
constexpr Date latestIsoDate {252423993599.0}; // 9999-12-31T23:59:59Z
constexpr double nanosecondsPerSecond = 1e9;

/// A backup that drops the fraction of a second would restore every moment up to a second early, so a restored
/// session, journey or score would no longer equal the one saved. The fraction is split off in the reference-date
/// domain, where it is exact, and written with nine digits: for any moment at least 2^23 seconds from the reference
/// date, half a nanosecond is far below half the spacing of doubles, so reading the text gives the same double.
QString exactIso8601(Date date)
{
    double whole = std::floor(date.secondsSinceReference());
    auto nanoseconds
        = static_cast<std::int64_t>(std::llround((date.secondsSinceReference() - whole) * nanosecondsPerSecond));
    if (nanoseconds >= static_cast<std::int64_t>(nanosecondsPerSecond)) {
        whole += 1.0;
        nanoseconds = 0;
    }
    const QString wholeText = formatIso8601(Date {whole});
    if (nanoseconds == 0)
        return wholeText;
    QString fraction = QString::number(nanoseconds).rightJustified(9, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // formatIso8601 ends with "Z"; the fraction goes in front of it.
    return wholeText.chopped(1) + u'.' + fraction + u'Z';
}

} // namespace

DateEncoding dateEncoding(LedgerDateCoding coding)
{
    return coding == LedgerDateCoding::Iso8601 ? DateEncoding::Iso8601 : DateEncoding::SecondsSinceReference;
}

Json encodeLedgerDate(Date date, LedgerDateCoding coding)
{
    switch (coding) {
    case LedgerDateCoding::SecondsSinceReference:
        return Json(date);
    case LedgerDateCoding::Iso8601: {
        const double seconds = date.secondsSinceReference();
        Date written = date;
        if (std::isnan(seconds) || seconds < earliestIsoDate.secondsSinceReference())
            written = earliestIsoDate;
        else if (seconds > latestIsoDate.secondsSinceReference())
            written = latestIsoDate;
        return Json(exactIso8601(written).toStdString());
    }
    }
    Q_UNREACHABLE();
}

Date decodeLedgerDateValue(const Json &value, LedgerDateCoding coding)
{
    switch (coding) {
    case LedgerDateCoding::SecondsSinceReference:
        return decodeValue<Date>(value);
    case LedgerDateCoding::Iso8601: {
        const QString text = decodeValue<QString>(value);
        const auto date = parseIso8601(text);
        if (!date)
            throw DecodingError(DecodingError::Case::InvalidValue, {}, u"not an ISO 8601 date"_s);
        return *date;
    }
    }
    Q_UNREACHABLE();
}

Date decodeLedgerDate(const Json &object, std::string_view key, LedgerDateCoding coding)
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
        return decodeLedgerDateValue(object.find(key).value(), coding);
    } catch (const DecodingError &error) {
        throw error.nestedIn(key);
    }
}

std::optional<Date> decodeOptionalLedgerDate(const Json &object, std::string_view key, LedgerDateCoding coding)
{
    if (presence(object, key) != KeyPresence::Present)
        return std::nullopt;
    return decodeLedgerDate(object, key, coding);
}

} // namespace quorvane
