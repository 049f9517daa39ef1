#include "blocked-page-http-request.h"

#include <QStringDecoder>
#include <QStringList>

#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QByteArrayView headerTerminator("\r\n\r\n");

BlockedPageHTTPRejection badRequest(QString message)
{
    return {u"400 Bad Request"_s, std::move(message)};
}

BlockedPageHTTPRejection tooLarge()
{
    return {u"413 Payload Too Large"_s, u"request too large"_s};
}

BlockedPageHTTPRejection headersTooLarge()
{
    return {u"431 Request Header Fields Too Large"_s, u"headers too large"_s};
}

/// Whether a blank line that begins no later than the header cap may still arrive: the buffer ends in the first
/// bytes of one that starts at or before the cap. Without this, a request whose header block is exactly at the cap
/// would be refused or accepted depending on where the network split its bytes.
bool mayStillCloseHeaderBlock(QByteArrayView buffer)
{
    for (qsizetype length = headerTerminator.size() - 1; length >= 1; --length) {
        if (buffer.size() - length <= BlockedPageHTTPRequest::maximumHeaderBytes
            && buffer.endsWith(headerTerminator.first(length)))
            return true;
    }
    return false;
}

bool isTokenSpecial(char32_t character)
{
    return QStringView(u"!#$%&'*+-.^_|~`").contains(QChar(character));
}

/// Letters, marks and digits in the Unicode sense (so non-ASCII letters pass), or one of the token specials.
bool isTokenCharacter(char32_t character)
{
    if (character <= 0x7F && isTokenSpecial(character))
        return true;
    switch (QChar::category(character)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool isToken(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const char32_t character : name.toUcs4()) {
        if (!isTokenCharacter(character))
            return false;
    }
    return true;
}

/// ASCII digits only, no sign, no spaces, and within 64 bits.
std::optional<qint64> parseContentLength(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 length = 0;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        const int digit = character.unicode() - u'0';
        if (length > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        length = length * 10 + digit;
    }
    return length;
}

} // namespace

BlockedPageHTTPRequestParseResult BlockedPageHTTPRequest::parse(QByteArrayView buffer)
{
    if (buffer.size() > maximumRequestBytes)
        return tooLarge();

    const qsizetype terminator = buffer.indexOf(headerTerminator);
    if (terminator < 0) {
        if (buffer.size() > maximumHeaderBytes && !mayStillCloseHeaderBlock(buffer))
            return headersTooLarge();
        return BlockedPageHTTPIncomplete {};
    }
    if (terminator > maximumHeaderBytes)
        return headersTooLarge();

    // The byte order mark is kept: it belongs to the method and makes the request line fail, as any stray byte would.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString headerBlock = decoder.decode(buffer.first(terminator));
    if (decoder.hasError())
        return badRequest(u"invalid headers"_s);

    const QStringList lines = headerBlock.split(u"\r\n"_s);
    const QStringList requestLine = lines.constFirst().split(u' ');
    if (requestLine.size() != 3 || (requestLine[2] != u"HTTP/1.1"_s && requestLine[2] != u"HTTP/1.0"_s))
        return badRequest(u"invalid request line"_s);
    const QString method = requestLine[0].toUpper();
    const QString &target = requestLine[1];
    if (!target.startsWith(u'/') || target.contains(u'#'))
        return badRequest(u"invalid request"_s);
    const QString path = target.left(target.indexOf(u'?'));

    QMap<QString, QString> headers;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QString &line = lines[index];
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            return badRequest(u"invalid request"_s);
        const QString name = line.first(colon).trimmed().toLower();
        if (!isToken(name) || headers.contains(name))
            return badRequest(u"invalid request"_s);
        headers.insert(name, line.sliced(colon + 1).trimmed());
    }

    if (headers.contains(u"transfer-encoding"_s))
        return badRequest(u"transfer encoding is unsupported"_s);
    qint64 length = 0;
    if (const auto value = headers.constFind(u"content-length"_s); value != headers.constEnd()) {
        const auto parsed = parseContentLength(*value);
        if (!parsed)
            return badRequest(u"invalid content length"_s);
        if (*parsed > maximumBodyBytes)
            return tooLarge();
        length = *parsed;
    } else if (method == u"POST"_s) {
        return BlockedPageHTTPRejection {u"411 Length Required"_s, u"content length required"_s};
    }

    const qsizetype bodyStart = terminator + headerTerminator.size();
    const qint64 end = bodyStart + length;
    if (end > maximumRequestBytes)
        return tooLarge();
    if (buffer.size() < end)
        return BlockedPageHTTPIncomplete {};
    if (buffer.size() > end)
        return badRequest(u"unexpected trailing data"_s);
    return BlockedPageHTTPRequest {.method = method,
        .path = path,
        .bodyData = buffer.sliced(bodyStart).toByteArray(),
        .headers = std::move(headers)};
}

} // namespace quorvane
