/*
 * Splits a URI reference into its written parts and converts text to and from percent-encoding.
 * `parse` cuts off the scheme, the fragment, the query and the authority in that order, and what
 * remains is the path. Each part is checked before it is stored, and the first failure ends the
 * parse with no value. The character tests build on each other, and the two public ones fit the
 * `isAllowed` argument of `percentEncoded`.
 */
#include "quorvane-uri-components.h"

#include <QHostAddress>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Plain ASCII ranges, because QChar's own letter test also accepts letters such as "é", which the
// grammar excludes.
bool isAlpha(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isUnreserved(char16_t c)
{
    return isAlpha(c) || isDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

bool isSubDelimiter(char16_t c)
{
    return c == u'!' || c == u'$' || c == u'&' || c == u'\'' || c == u'(' || c == u')' || c == u'*' || c == u'+'
        || c == u',' || c == u';' || c == u'=';
}

/// Every character satisfies `isAllowed` or starts a complete percent-encoding.
bool consistsOf(QStringView text, const std::function<bool(char16_t)> &isAllowed)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t c = text[index].unicode();
        if (c == u'%') {
            // Both digits must exist: in "a%4" the "%" is at index 1, and 1 + 2 reaches the size
            // of 3, so the text is refused.
            if (index + 2 >= text.size() || !isHexDigit(text[index + 1].unicode())
                || !isHexDigit(text[index + 2].unicode()))
                return false;
            // Lands on the second digit; the loop's increment then moves past it.
            index += 2;
        } else if (!isAllowed(c)) {
            return false;
        }
    }
    return true;
}

bool isPathCharacter(char16_t c)
{
    return isPathSegmentCharacter(c) || c == u'/';
}

bool isQueryOrFragmentCharacter(char16_t c)
{
    return isPathCharacter(c) || c == u'?';
}

bool isValidScheme(QStringView scheme)
{
    if (scheme.isEmpty() || !isAlpha(scheme.front().unicode()))
        return false;
    return std::all_of(scheme.begin(), scheme.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return isAlpha(u) || isDigit(u) || u == u'+' || u == u'-' || u == u'.';
    });
}

bool isValidHost(QStringView host)
{
    if (host.startsWith(u'[')) {
        // "[]" has size 2, so a size of 3 guarantees at least one character between the brackets.
        if (!host.endsWith(u']') || host.size() < 3)
            return false;
        const QStringView literal = host.sliced(1, host.size() - 2);
        // Only plain IPv6 addresses: a zone ("%25eth0") names an interface of this machine, and the grammar's
        // future address formats ("v1.…") have no resolver.
        if (literal.contains(u'%'))
            return false;
        QHostAddress address;
        return address.setAddress(literal.toString()) && address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    return consistsOf(host, [](char16_t c) { return isUnreserved(c) || isSubDelimiter(c); });
}

// Expects a character that `isHexDigit` has accepted. "F" gives 70 - 65 + 10 = 15.
int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return c - u'A' + 10;
}

} // namespace

bool isPathSegmentCharacter(char16_t c)
{
    return isUnreserved(c) || isSubDelimiter(c) || c == u':' || c == u'@';
}

bool isQueryItemCharacter(char16_t c)
{
    return isUnreserved(c) || c == u'!' || c == u'$' || c == u'\'' || c == u'(' || c == u')' || c == u'*' || c == u','
        || c == u';' || c == u':' || c == u'@' || c == u'/' || c == u'?';
}

std::optional<QuorvaneURIComponents> QuorvaneURIComponents::parse(QStringView text)
{
    QuorvaneURIComponents components;
    QStringView rest = text;

    // The scheme ends at the first ":" that comes before any "/", "?" or "#".
    const qsizetype firstDelimiter = [&] {
        for (qsizetype index = 0; index < rest.size(); ++index) {
            const QChar c = rest[index];
            if (c == u':' || c == u'/' || c == u'?' || c == u'#')
                return index;
        }
        return rest.size();
    }();
    // In "a/b:c" the "/" comes first, so there is no scheme and the ":" stays in the path.
    if (firstDelimiter < rest.size() && rest[firstDelimiter] == u':') {
        const QStringView scheme = rest.first(firstDelimiter);
        // Without a valid scheme the text would be a relative path whose first segment holds a ":", which the
        // grammar forbids.
        if (!isValidScheme(scheme))
            return std::nullopt;
        components.scheme = scheme.toString();
        rest = rest.sliced(firstDelimiter + 1);
    }

    // The fragment goes before the query because it may hold a "?" itself: "p#a?b" has the
    // fragment "a?b" and no query.
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) {
        const QStringView fragment = rest.sliced(hash + 1);
        if (!consistsOf(fragment, isQueryOrFragmentCharacter))
            return std::nullopt;
        components.fragment = fragment.toString();
        rest = rest.first(hash);
    }
    if (const qsizetype question = rest.indexOf(u'?'); question >= 0) {
        const QStringView query = rest.sliced(question + 1);
        if (!consistsOf(query, isQueryOrFragmentCharacter))
            return std::nullopt;
        components.query = query.toString();
        rest = rest.first(question);
    }

    if (rest.startsWith(u"//")) {
        rest = rest.sliced(2);
        // Query and fragment are gone by now, so only a "/" or the end can close the authority.
        // The "/" stays with the path: "//h/p" gives "h" and "/p".
        const qsizetype slash = rest.indexOf(u'/');
        QStringView authority = slash >= 0 ? rest.first(slash) : rest;
        rest = slash >= 0 ? rest.sliced(slash) : QStringView {};

        // The first "@" ends the user information; a second one fails the port or host check
        // below.
        if (const qsizetype at = authority.indexOf(u'@'); at >= 0) {
            const QStringView userInfo = authority.first(at);
            if (!consistsOf(userInfo, [](char16_t c) { return isUnreserved(c) || isSubDelimiter(c) || c == u':'; }))
                return std::nullopt;
            // Only the first ":" splits, so "u:p:q" has the password "p:q".
            if (const qsizetype colon = userInfo.indexOf(u':'); colon >= 0) {
                components.user = userInfo.first(colon).toString();
                components.password = userInfo.sliced(colon + 1).toString();
            } else {
                components.user = userInfo.toString();
            }
            authority = authority.sliced(at + 1);
        }

        // A ":" after the closing bracket of an IPv6 literal, or anywhere in another host, starts the port.
        const qsizetype searchFrom = authority.startsWith(u'[') ? std::max<qsizetype>(authority.indexOf(u']'), 0) : 0;
        QStringView host = authority;
        if (const qsizetype colon = authority.indexOf(u':', searchFrom); colon >= 0) {
            const QStringView port = authority.sliced(colon + 1);
            // Only the digits are checked. The port stays text, and its numeric range is not
            // tested.
            if (!std::all_of(port.begin(), port.end(), [](QChar c) { return isDigit(c.unicode()); }))
                return std::nullopt;
            if (!port.isEmpty())
                components.port = port.toString();
            host = authority.first(colon);
        }
        // This also refuses text between the bracket and the port, as in "[::1]x:80".
        if (!isValidHost(host))
            return std::nullopt;
        components.host = host.toString();
    }

    if (!consistsOf(rest, isPathCharacter))
        return std::nullopt;
    components.path = rest.toString();
    return components;
}

std::optional<QString> percentEncoded(QStringView text, const std::function<bool(char16_t)> &isAllowed)
{
    // Must come before toUtf8, which would silently replace a lone surrogate.
    if (!text.isValidUtf16())
        return std::nullopt;
    static constexpr char16_t hexDigits[] = u"0123456789ABCDEF";
    QString encoded;
    encoded.reserve(text.size());
    for (const char byte : text.toUtf8()) {
        const auto value = static_cast<unsigned char>(byte);
        // Bytes from 0x80 up belong to multi-byte characters and are encoded without asking
        // `isAllowed`: "é" becomes "%C3%A9".
        if (value < 0x80 && isAllowed(static_cast<char16_t>(value))) {
            encoded.append(QChar(static_cast<char16_t>(value)));
        } else {
            encoded.append(u'%');
            encoded.append(QChar(hexDigits[value >> 4]));
            encoded.append(QChar(hexDigits[value & 0x0F]));
        }
    }
    return encoded;
}

std::optional<QString> percentDecoded(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Start of the plain text not yet copied; it is moved in one piece at the next escape or at
    // the end.
    qsizetype runStart = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        // A "+" is ordinary text here and doesn't become a space.
        if (text[index] != u'%')
            continue;
        if (index + 2 >= text.size() || !isHexDigit(text[index + 1].unicode())
            || !isHexDigit(text[index + 2].unicode()))
            return std::nullopt;
        bytes.append(text.sliced(runStart, index - runStart).toUtf8());
        // "%2F" gives 2 * 16 + 15 = 47, the byte of "/".
        bytes.append(static_cast<char>(hexValue(text[index + 1].unicode()) * 16 + hexValue(text[index + 2].unicode())));
        index += 2;
        runStart = index + 1;
    }
    bytes.append(text.sliced(runStart).toUtf8());
    // Decoding waits for all the bytes because a character may span several escapes. Stateless
    // makes an incomplete sequence at the end an error instead of keeping it for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace quorvane
