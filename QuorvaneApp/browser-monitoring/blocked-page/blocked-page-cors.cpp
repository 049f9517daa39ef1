/*
 * Decides whether a web page may talk to the loopback endpoint and, if so, which CORS lines its
 * answer carries. The request's origin and the allowed one both pass through the same
 * normalisation, so that differences in case or an explicit default port don't matter when the two
 * texts are compared. What a preflight asks for is checked next, and the first failed check yields
 * none instead of lines. Header names are looked up in lower case, the form in which the request
 * parser stores them.
 */
#include "blocked-page-cors.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorvane::BlockedPageCORS {

std::optional<QString> normalizedOrigin(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    // The search for "@" is for a user part that is present but empty, which both getters report
    // as empty.
    if (!url.userName().isEmpty() || !url.password().isEmpty() || url.authority(QUrl::FullyEncoded).contains(u'@'))
        return std::nullopt;
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != u"/"_s)
        return std::nullopt;
    if (url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const int defaultPort = scheme == u"http"_s ? 80 : 443;
    const int port = url.port(defaultPort);
    // An IPv6 address keeps its brackets, as an "Origin" header writes it.
    QString origin = scheme + u"://"_s + (host.contains(u':') ? u'[' + host + u']' : host);
    if (port != defaultPort)
        origin += u':' + QString::number(port);
    return origin;
}

std::optional<QStringList> headerLines(const QMap<QString, QString> &requestHeaders, const QString &allowedOrigin)
{
    const auto origin = requestHeaders.constFind(u"origin"_s);
    if (origin == requestHeaders.constEnd())
        return std::nullopt;
    const auto requestOrigin = normalizedOrigin(*origin);
    const auto trustedOrigin = normalizedOrigin(allowedOrigin);
    // An origin of "null" has no scheme, so it fails normalisation and is refused here.
    if (!requestOrigin || !trustedOrigin || *requestOrigin != *trustedOrigin)
        return std::nullopt;

    // Both preflight checks pass when their header is absent, as it is on the actual "POST". Names
    // are compared trimmed and lower-cased: "Content-Type, X-Test" is refused at its second piece.
    if (const auto requested = requestHeaders.constFind(u"access-control-request-headers"_s);
        requested != requestHeaders.constEnd()) {
        for (const QString &piece : requested->split(u',', Qt::SkipEmptyParts)) {
            const QString name = piece.trimmed().toLower();
            if (!name.isEmpty() && name != u"content-type"_s)
                return std::nullopt;
        }
    }
    if (const auto method = requestHeaders.constFind(u"access-control-request-method"_s);
        method != requestHeaders.constEnd() && method->compare(u"POST"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;

    QStringList lines {u"Access-Control-Allow-Origin: "_s + *requestOrigin,
        u"Access-Control-Allow-Methods: POST, OPTIONS"_s, u"Access-Control-Allow-Headers: content-type"_s,
        u"Access-Control-Max-Age: 600"_s,
        u"Vary: Origin, Access-Control-Request-Headers, Access-Control-Request-Private-Network"_s};
    if (const auto privateNetwork = requestHeaders.constFind(u"access-control-request-private-network"_s);
        privateNetwork != requestHeaders.constEnd() && privateNetwork->toLower() == u"true"_s)
        lines.append(u"Access-Control-Allow-Private-Network: true"_s);
    return lines;
}

} // namespace quorvane::BlockedPageCORS
