/*
 * Keeps the session's cookies in step with the server. On the way out, the stored cookie string
 * becomes the bytes of a request's Cookie field. On the way back, `merge` drives the parsers: it
 * picks out the Set-Cookie values, splits joined ones, reads each into a set or delete update,
 * applies the updates to the stored cookies and joins the result again. It works on a copy of the
 * snapshot, so keeping the result is up to the caller.
 */
#include "quorvane-account-session-headers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace quorvane::QuorvaneAccountSessionHeaders {

namespace {

/// The HTTP/1.1 token rule: visible ASCII without the separators.
bool isToken(QStringView text)
{
    static constexpr QStringView separators = u"()<>@,;:\\\"/[]?={} \t";
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return c.unicode() >= 33 && c.unicode() <= 126 && !separators.contains(c); });
}

// Values stay in received order, which `merge` relies on when one response updates the same name
// twice.
QStringList headerValues(const QList<std::pair<QByteArray, QByteArray>> &headerFields)
{
    QStringList values;
    for (const auto &[name, value] : headerFields) {
        // Header bytes are Latin-1 on the wire; reading them as such keeps every byte of a cookie value.
        if (name.compare(setCookieHeaderName, Qt::CaseInsensitive) == 0 && !value.isEmpty())
            values.append(QString::fromLatin1(value));
    }
    return values;
}

/// Whether a new cookie starts at `position`: a token name followed by "=", before any ";" or ",".
bool beginsCookie(QStringView text, qsizetype position)
{
    while (position < text.size() && text[position].isSpace())
        ++position;
    if (position >= text.size())
        return false;
    // In "a=1; Expires=Wed, 09 Jun 2027 10:00:00 GMT, b=2" the scan after the first comma meets
    // the second comma before any "=", so the date stays whole. After the second comma it meets
    // "=" with the name "b", so a cookie begins there.
    for (qsizetype index = position; index < text.size(); ++index) {
        const QChar c = text[index];
        if (c == u';' || c == u',')
            return false;
        // The token test rejects names with inner spaces: "a=1, 2 b=3" stays one cookie, as "2 b"
        // is no token.
        if (c == u'=')
            return isToken(text.sliced(position, index - position).trimmed());
    }
    return false;
}

/// One header value can join several cookies with commas, while Expires dates hold commas of their own.
QStringList splitSetCookieValue(const QString &text)
{
    QStringList strings;
    qsizetype start = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] != u',' || !beginsCookie(text, index + 1))
            continue;
        const QString segment = text.sliced(start, index - start).trimmed();
        if (!segment.isEmpty())
            strings.append(segment);
        start = index + 1;
    }
    const QString rest = text.sliced(start).trimmed();
    if (!rest.isEmpty())
        strings.append(rest);
    return strings;
}

std::optional<std::pair<QString, QString>> parseNameValue(QStringView text)
{
    // Only the first "=" separates, so "a=b=c" gives the name "a" and the value "b=c". An empty
    // value is allowed, an empty name is not.
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString name = text.first(equals).trimmed().toString();
    if (!isToken(name))
        return std::nullopt;
    return std::pair {name, text.sliced(equals + 1).trimmed().toString()};
}

std::optional<qint64> parseMaxAge(QStringView text)
{
    static const QRegularExpression decimal(u"^[+-]?[0-9]+$"_s);
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty() || !decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool isValid = false;
    // A number too large for 64 bits counts as unreadable, which leaves the decision to Expires.
    const qint64 value = trimmed.toLongLong(&isValid);
    return isValid ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<int> monthNumber(QStringView name)
{
    static constexpr std::array<QStringView, 12> months {
        u"jan", u"feb", u"mar", u"apr", u"may", u"jun", u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
    for (std::size_t index = 0; index < months.size(); ++index) {
        if (name.compare(months[index], Qt::CaseInsensitive) == 0)
            return static_cast<int>(index) + 1;
    }
    return std::nullopt;
}

bool isDayName(QStringView name, bool isFullName)
{
    static constexpr std::array<QStringView, 7> days {
        u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
    // The short form is the first three letters of the full name.
    return std::any_of(days.begin(), days.end(),
        [&](QStringView day) { return name.compare(isFullName ? day : day.first(3), Qt::CaseInsensitive) == 0; });
}

/// Seconds east of UTC: GMT, UTC and UT are zero, or a numeric "+hhmm".
std::optional<int> zoneOffset(QStringView zone)
{
    if (zone.compare(u"GMT", Qt::CaseInsensitive) == 0 || zone.compare(u"UTC", Qt::CaseInsensitive) == 0
        || zone.compare(u"UT", Qt::CaseInsensitive) == 0 || zone == u"Z")
        return 0;
    static const QRegularExpression numeric(u"^([+-])([0-9]{2})([0-9]{2})$"_s);
    const QRegularExpressionMatch match = numeric.match(zone.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.capturedView(2).toInt();
    const int minutes = match.capturedView(3).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    // "+0530" gives 5 * 3600 + 30 * 60 = 19800, and "-0800" gives -28800.
    return (hours * 3600 + minutes * 60) * (match.capturedView(1) == u"-" ? -1 : 1);
}

std::optional<Date> makeDate(
    int year, std::optional<int> month, int day, int hour, int minute, int second, std::optional<int> offset)
{
    if (!month || !offset)
        return std::nullopt;
    const QDate date(year, *month, day);
    const QTime time(hour, minute, second);
    // Rejects dates such as 30 February and times such as 24:00:00, which the patterns let
    // through.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // A zone east of UTC is ahead of it, so its offset is subtracted: 10:00:00 +0200 is 08:00:00
    // UTC.
    const qint64 unixSeconds = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch() - *offset;
    return Date::fromUnixSeconds(static_cast<double>(unixSeconds));
}

} // namespace

std::optional<QByteArray> cookieHeaderValue(const QuorvaneAccountSessionSnapshot &snapshot)
{
    if (!snapshot.cookieHeader || snapshot.cookieHeader->isEmpty())
        return std::nullopt;
    const QString &header = *snapshot.cookieHeader;
    // Latin-1 mirrors how a cookie value was read from the response; only text that cannot be Latin-1 goes as UTF-8.
    const bool isLatin1 = std::all_of(header.begin(), header.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    // A single character above 0xFF switches the whole header to UTF-8, and an "é" in it then
    // takes two bytes instead of one.
    return isLatin1 ? header.toLatin1() : header.toUtf8();
}

void applyCookieHeader(const QuorvaneAccountSessionSnapshot &snapshot, QuorvaneAccountAPIRequest &request)
{
    // Without a stored value the request stays untouched, including any Cookie field it already
    // has.
    if (const auto value = cookieHeaderValue(snapshot))
        request.setHeader(cookieHeaderName, *value);
}

QList<Cookie> parseCookieHeader(const std::optional<QString> &cookieHeader)
{
    QList<Cookie> cookies;
    if (!cookieHeader)
        return cookies;
    // "a=1; ; b; c=2" yields a and c: the blank piece and "b" have no "=". Repeated names are all
    // kept here.
    for (const QStringView piece : QStringView(*cookieHeader).split(u';', Qt::SkipEmptyParts)) {
        if (const auto pair = parseNameValue(piece))
            cookies.append(Cookie {pair->first, pair->second});
    }
    return cookies;
}

std::optional<CookieUpdate> parseSetCookie(const QString &text, Date now)
{
    // Empty pieces are kept, so the first piece is the name and value even when blank: "; Path=/"
    // gives no cookie instead of one named Path.
    const QList<QStringView> pieces = QStringView(text).split(u';');
    const auto nameValue = parseNameValue(pieces.front());
    if (!nameValue)
        return std::nullopt;

    std::optional<QStringView> maxAgeText;
    std::optional<QStringView> expiresText;
    for (qsizetype index = 1; index < pieces.size(); ++index) {
        const QStringView piece = pieces[index];
        const qsizetype equals = piece.indexOf(u'=');
        const QStringView name = (equals >= 0 ? piece.first(equals) : piece).trimmed();
        const QStringView value = equals >= 0 ? piece.sliced(equals + 1) : QStringView {};
        // The first Max-Age and the first Expires count. Other attributes, such as Path or Domain,
        // are passed over.
        if (!maxAgeText && name.compare(u"Max-Age", Qt::CaseInsensitive) == 0)
            maxAgeText = value;
        else if (!expiresText && name.compare(u"Expires", Qt::CaseInsensitive) == 0)
            expiresText = value;
    }

    const std::optional<qint64> maxAge = maxAgeText ? parseMaxAge(*maxAgeText) : std::nullopt;
    const std::optional<Date> expiry = expiresText ? parseCookieDate(expiresText->toString()) : std::nullopt;
    bool shouldDelete = false;
    // A readable Max-Age outranks Expires: "Max-Age=60" keeps the cookie even beside a past date.
    // With neither readable, the cookie is kept.
    if (maxAge)
        shouldDelete = *maxAge <= 0;
    else if (expiry)
        shouldDelete = *expiry <= now;
    return CookieUpdate {nameValue->first, nameValue->second, shouldDelete};
}

std::optional<Date> parseCookieDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression rfc1123(
        u"^([A-Za-z]{3}), ([0-9]{1,2}) ([A-Za-z]{3}) ([0-9]{4}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2}) (\\S+)$"_s);
    static const QRegularExpression rfc850(
        u"^([A-Za-z]+), ([0-9]{1,2})-([A-Za-z]{3})-([0-9]{2}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2}) (\\S+)$"_s);
    // This form has no zone and is taken as UTC. The " +" accepts a day padded with a second
    // space, as in "Jun  9".
    static const QRegularExpression asctime(
        u"^([A-Za-z]{3}) ([A-Za-z]{3}) +([0-9]{1,2}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2}) ([0-9]{4})$"_s);

    const auto number
        = [](const QRegularExpressionMatch &match, int group) { return match.capturedView(group).toInt(); };
    // The day name must be a real one but is not compared with the date. An unknown zone or month
    // makes `makeDate` return none.
    if (const auto match = rfc1123.match(trimmed); match.hasMatch() && isDayName(match.capturedView(1), false)) {
        if (auto date = makeDate(number(match, 4), monthNumber(match.capturedView(3)), number(match, 2),
                number(match, 5), number(match, 6), number(match, 7), zoneOffset(match.capturedView(8))))
            return date;
    }
    if (const auto match = rfc850.match(trimmed); match.hasMatch() && isDayName(match.capturedView(1), true)) {
        // Two-digit years 70 to 99 are the twentieth century, as HTTP's cookie rules read them.
        const int shortYear = number(match, 4);
        // 94 becomes 1994 and 37 becomes 2037.
        const int year = shortYear >= 70 ? 1900 + shortYear : 2000 + shortYear;
        if (auto date = makeDate(year, monthNumber(match.capturedView(3)), number(match, 2), number(match, 5),
                number(match, 6), number(match, 7), zoneOffset(match.capturedView(8))))
            return date;
    }
    if (const auto match = asctime.match(trimmed); match.hasMatch() && isDayName(match.capturedView(1), false)) {
        if (auto date = makeDate(number(match, 7), monthNumber(match.capturedView(2)), number(match, 3),
                number(match, 4), number(match, 5), number(match, 6), 0))
            return date;
    }
    return std::nullopt;
}

QuorvaneAccountSessionSnapshot merge(const QuorvaneAccountSessionSnapshot &snapshot,
    const QList<std::pair<QByteArray, QByteArray>> &headerFields, Date now)
{
    QList<CookieUpdate> updates;
    for (const QString &value : headerValues(headerFields)) {
        for (const QString &cookieString : splitSetCookieValue(value)) {
            if (auto update = parseSetCookie(cookieString, now))
                updates.append(std::move(*update));
        }
    }
    // Returning here keeps the stored text exact; rebuilding it would drop malformed pieces and
    // change spacing.
    if (updates.isEmpty())
        return snapshot;

    QList<Cookie> cookies = parseCookieHeader(snapshot.cookieHeader);
    for (const CookieUpdate &update : std::as_const(updates)) {
        // Removing every cookie of that name before appending also clears duplicates and moves the
        // updated one to the end: "a=1; b=2" with a set to 3 becomes "b=2; a=3". Unlike header
        // names, cookie names compare with case.
        cookies.removeIf([&](const Cookie &cookie) { return cookie.name == update.name; });
        if (!update.shouldDelete)
            cookies.append(Cookie {update.name, update.value});
    }

    QuorvaneAccountSessionSnapshot merged = snapshot;
    // Once the last cookie is deleted the header becomes absent rather than empty.
    if (cookies.isEmpty()) {
        merged.cookieHeader.reset();
    } else {
        QStringList pairs;
        for (const Cookie &cookie : std::as_const(cookies))
            pairs.append(cookie.name + u'=' + cookie.value);
        merged.cookieHeader = pairs.join(u"; ");
    }
    return merged;
}

} // namespace quorvane::QuorvaneAccountSessionHeaders
