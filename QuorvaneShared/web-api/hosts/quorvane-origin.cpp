/*
 * Checks a text step by step and rebuilds a normalised URL from the accepted parts. The
 * constructor throws at the first rule broken, so the order of the checks decides which error is
 * reported, and m_url is set only after all have passed. The loopback test decides whether plain
 * http may stay.
 */
#include "quorvane-origin.h"

#include "web-api/quorvane-uri-components.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// Four decimal octets without leading zeros, as RFC 3986 writes an IPv4 address; laxer forms ("127.1",
/// "0x7f.0.0.1") are not taken as loopback.
std::optional<std::array<int, 4>> ipv4Octets(QStringView host)
{
    // Empty parts are kept by the split, so "127..0.1" also yields four parts and is refused by
    // the empty check below.
    const QList<QStringView> parts = host.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> octets {};
    for (qsizetype index = 0; index < 4; ++index) {
        const QStringView part = parts[index];
        // "0" passes but "01" does not; the limit of three digits also keeps toInt far from
        // overflow.
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.front() == u'0'))
            return std::nullopt;
        // Rules out signs, which toInt would accept, as in "+1".
        if (!std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        octets[static_cast<std::size_t>(index)] = part.toInt();
        if (octets[static_cast<std::size_t>(index)] > 255)
            return std::nullopt;
    }
    return octets;
}

} // namespace

QuorvaneOrigin::QuorvaneOrigin(QStringView text)
{
    using Case = QuorvaneOriginError::Case;
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        throw QuorvaneOriginError(Case::Empty);

    // QUrl would lower-case the scheme and tolerate what RFC 3986 refuses, which would hide the error cases.
    const auto components = QuorvaneURIComponents::parse(trimmed);
    if (!components)
        throw QuorvaneOriginError(Case::Invalid, text.toString());
    if (!components->scheme)
        throw QuorvaneOriginError(Case::UnsupportedScheme);
    // The lower-cased copy is for comparing and rebuilding; the error below still carries the
    // scheme as written.
    const QString scheme = components->scheme->toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        throw QuorvaneOriginError(Case::UnsupportedScheme, components->scheme);
    const QString host = components->host.value_or(QString()).toLower();
    if (host.isEmpty())
        throw QuorvaneOriginError(Case::MissingHost);
    if (components->user || components->password)
        throw QuorvaneOriginError(Case::CredentialsNotAllowed);
    // A lone "/" is accepted and then dropped, because the URL is rebuilt without a path.
    if (!components->path.isEmpty() && components->path != u"/"_s)
        throw QuorvaneOriginError(Case::PathNotAllowed, components->path);
    if (components->query)
        throw QuorvaneOriginError(Case::QueryNotAllowed);
    if (components->fragment)
        throw QuorvaneOriginError(Case::FragmentNotAllowed);
    if (scheme == u"http"_s && !isLoopbackHost(host))
        throw QuorvaneOriginError(Case::InsecureScheme, host);

    QString port;
    if (components->port) {
        bool isNumber = false;
        const int number = components->port->toInt(&isNumber);
        if (!isNumber || number > 65535)
            throw QuorvaneOriginError(Case::Invalid, text.toString());
        const bool isDefault = (scheme == u"https"_s && number == 443) || (scheme == u"http"_s && number == 80);
        if (!isDefault)
            port = u':' + QString::number(number);
    }
    // Strict mode makes QUrl refuse a malformed text instead of repairing it.
    const QUrl url(scheme + u"://"_s + host + port, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw QuorvaneOriginError(Case::Invalid, text.toString());
    m_url = url;
}

QString QuorvaneOrigin::absoluteString() const
{
    return m_url.toString(QUrl::FullyEncoded);
}

bool QuorvaneOrigin::isLoopbackHost(QStringView host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    if (const auto octets = ipv4Octets(host))
        return octets->front() == 127;
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        QHostAddress address;
        return address.setAddress(host.sliced(1, host.size() - 2).toString())
            && address.protocol() == QAbstractSocket::IPv6Protocol && address.isLoopback();
    }
    return false;
}

} // namespace quorvane
