#include "website-url-host.h"

#include <QByteArray>
#include <QStringDecoder>

namespace quorvane {
namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isUnreserved(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

bool isSubDelimiter(char16_t c)
{
    return QStringView(u"!$&'()*+,;=").contains(QChar(c));
}

/// Whether every character is unreserved, a sub-delimiter, one of `extra`, or part of a "%" and two hex digits.
bool consistsOf(QStringView text, QStringView extra)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t c = text[index].unicode();
        if (c == u'%') {
            if (index + 2 >= text.size() || !isHexDigit(text[index + 1].unicode())
                || !isHexDigit(text[index + 2].unicode()))
                return false;
            index += 2;
            continue;
        }
        if (!isUnreserved(c) && !isSubDelimiter(c) && !extra.contains(QChar(c)))
            return false;
    }
    return true;
}

bool isScheme(QStringView text)
{
    if (text.isEmpty() || !isAsciiLetter(text.front().unicode()))
        return false;
    for (const QChar c : text) {
        if (!isAsciiLetter(c.unicode()) && !isAsciiDigit(c.unicode()) && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

/// The bracketed literal's inside: an IPv6 address (hex digits, ":" and dots) or a future form ("v1.x").
bool isIpLiteral(QStringView inside)
{
    if (inside.startsWith(u'v')) {
        const qsizetype dot = inside.indexOf(u'.');
        if (dot < 2 || dot + 1 >= inside.size())
            return false;
        for (const QChar c : inside.mid(1, dot - 1)) {
            if (!isHexDigit(c.unicode()))
                return false;
        }
        const QStringView rest = inside.mid(dot + 1);
        return !rest.contains(u'%') && consistsOf(rest, u":");
    }
    if (!inside.contains(u':'))
        return false;
    for (const QChar c : inside) {
        if (!isHexDigit(c.unicode()) && c != u':' && c != u'.')
            return false;
    }
    return true;
}

bool isPort(QStringView text)
{
    for (const QChar c : text) {
        if (!isAsciiDigit(c.unicode()))
            return false;
    }
    return true;
}

/// The host of a well-formed authority, still percent-encoded; none when the authority is not well formed.
std::optional<QStringView> hostOfAuthority(QStringView authority)
{
    QStringView hostAndPort = authority;
    if (const qsizetype at = authority.indexOf(u'@'); at >= 0) {
        if (!consistsOf(authority.left(at), u":"))
            return std::nullopt;
        hostAndPort = authority.mid(at + 1);
    }
    QStringView host;
    QStringView afterHost;
    if (hostAndPort.startsWith(u'[')) {
        const qsizetype close = hostAndPort.indexOf(u']');
        if (close < 0 || !isIpLiteral(hostAndPort.mid(1, close - 1)))
            return std::nullopt;
        host = hostAndPort.left(close + 1);
        afterHost = hostAndPort.mid(close + 1);
    } else {
        const qsizetype colon = hostAndPort.indexOf(u':');
        host = colon < 0 ? hostAndPort : hostAndPort.left(colon);
        afterHost = colon < 0 ? QStringView() : hostAndPort.mid(colon);
        if (!consistsOf(host, {}))
            return std::nullopt;
    }
    if (!afterHost.isEmpty() && (afterHost.front() != u':' || !isPort(afterHost.mid(1))))
        return std::nullopt;
    return host;
}

std::optional<QString> percentDecoded(QStringView text)
{
    // Only ASCII is left once the syntax has been checked, so the bytes are the characters themselves.
    const QByteArray decoded = QByteArray::fromPercentEncoding(text.toLatin1());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString result = decoder.decode(decoded);
    if (decoder.hasError())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<QString> websiteUrlHost(QStringView text)
{
    QStringView rest = text;
    // A scheme ends at the first ":" that comes before any "/", "?" or "#"; a ":" there that ends no valid scheme
    // makes the text invalid, because a relative reference may not start with a segment holding a colon.
    qsizetype schemeEnd = -1;
    for (qsizetype index = 0; index < rest.size(); ++index) {
        const QChar c = rest[index];
        if (c == u'/' || c == u'?' || c == u'#')
            break;
        if (c == u':') {
            schemeEnd = index;
            break;
        }
    }
    if (schemeEnd >= 0) {
        if (!isScheme(rest.left(schemeEnd)))
            return std::nullopt;
        rest = rest.mid(schemeEnd + 1);
    }

    const qsizetype fragmentStart = rest.indexOf(u'#');
    if (fragmentStart >= 0) {
        if (!consistsOf(rest.mid(fragmentStart + 1), u":@/?"))
            return std::nullopt;
        rest = rest.left(fragmentStart);
    }
    const qsizetype queryStart = rest.indexOf(u'?');
    if (queryStart >= 0) {
        if (!consistsOf(rest.mid(queryStart + 1), u":@/?"))
            return std::nullopt;
        rest = rest.left(queryStart);
    }

    if (!rest.startsWith(u"//"))
        return std::nullopt;
    rest = rest.mid(2);
    const qsizetype pathStart = rest.indexOf(u'/');
    const QStringView authority = pathStart < 0 ? rest : rest.left(pathStart);
    if (pathStart >= 0 && !consistsOf(rest.mid(pathStart), u":@/"))
        return std::nullopt;
    const std::optional<QStringView> host = hostOfAuthority(authority);
    if (!host)
        return std::nullopt;
    return percentDecoded(*host);
}

} // namespace quorvane
